// ContactClassifier: what kind of contact a limb has met, from the limb's own facts and what it
// touched, read once per contact. Pure: no world, no component, so the order of the cases can be
// checked as a table (tests/game/fight/contact_classifier_test.cpp).
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The cases in the order they are tried; the first that holds is the contact.
enum class ContactKind : uint8_t {
  None,
  Spikes,  // spikes or a bullet (tagged "SPIKES")
  Weapon,  // a weapon held by the other side
  Clash,   // the player's attack limb against an enemy attack limb
  Struck,  // a hit limb struck by an attack limb of the other side
  Head,    // the player's head against a head
  Butt,    // hit limbs of two sides meeting
  Ally,    // two fighters of one side bumping
};

std::string_view ContactKindName(ContactKind kind);

// The limb's own side of a contact.
struct LimbFacts {
  bool isHit = false;
  bool isHead = false;
  bool isPlayer = false;
  bool modeBoxer = false;
  bool modeBoxer_Fix = false;
  bool shield = false;
  bool death = false;
  bool taggedHead = false;  // the limb or its touched collider is tagged "头部"
  bool taggedLeg = false;   // ... "腿部"
  std::string_view tagHit;  // the attack tag of the other side
};

// The other body's limb, when it is one.
struct OtherLimbFacts {
  bool present = false;
  bool enabled = false;
  bool modeBoxer_Fix = false;
  bool blockdame = false;
  bool shield = false;
  bool isHit = false;
  bool isHead = false;
  bool isPlayer = false;
  bool sameTagName = false;   // of the limb's own side by tag
  bool sameParent = false;    // a limb of the same fighter
  bool movementFree = false;  // has a movement out of its ally-push cooldown
};

// The other body's weapon, when it carries one.
struct WeaponFacts {
  bool present = false;
  bool used = false;
  bool blockdame = false;
  bool ofPlayer = false;
};

struct ContactFacts {
  LimbFacts self;
  std::string_view otherTag;  // tag of the touched collider's object
  bool sameLayer = false;     // the touched collider is on the limb's layer
  OtherLimbFacts other;
  WeaponFacts weapon;
};

// What the contact is and what it costs.
struct LimbContact {
  ContactKind kind = ContactKind::None;
  // A spike or struck contact met with the shield up only knocks, then the later cases are tried.
  bool spikesKnockOnly = false;
  bool struckKnockOnly = false;
  int points = 0;       // damage to the limb's fighter; 0: no hurt (no flash, words or shield)
  int otherPoints = 0;  // damage to the other limb's fighter (head against head)
};

struct ContactClassifier {
  static LimbContact Classify(const ContactFacts& facts);
};

}  // namespace game
