// SwapColorOnHit: the limb component of every fighter. Holds the limb's scene data and facts and
// wires its handlers to the limb's jobs, each a class of its own:
//   ContactClassifier (contact_classifier.h)  what kind of contact the limb met, from plain facts
//   HitDamage (hit_damage.h)            the damage, its events, tallies, vibration and the kill
//   HitFeedback (hit_feedback.h)        the flash, knocks, effect and word events, swings
// The response to each kind of contact, the order of its effects, is in swap_color_on_hit_contacts.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/contact_classifier.h"
#include "game/fight/hit_damage.h"
#include "game/fight/hit_feedback.h"

namespace engine {
class Collider2D;
class Collision2D;
class Rigidbody2D;
class SpriteRenderer;
class FixedJoint2D;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MovementScript;
class SetupScript;
class HealthScript;
class StickWeaponScript;
class PickUpWeapon;

class SwapColorOnHit : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody2D> rg2d;
  engine::Handle<MovementScript> movement;
  std::vector<engine::Handle<engine::SpriteRenderer>> spr;
  engine::Color colorHit, colorHitA, colorNormal;
  engine::Handle<SetupScript> setup;
  float timedelay = 0.1f;
  std::string nameTag;        // hit role (scene): "HEAD", "BODY", "ARM", ...
  std::string nameTagAttack;  // attack role (scene)
  std::string tagHit;
  bool isHit = false;
  float power = 0;
  bool isPlayer = false;
  bool shield = false;
  bool isHead = false;
  engine::Handle<HealthScript> healthScript;
  bool blockdame = false;
  engine::Handle<engine::GameObject> goTrigger;  // scene
  std::string tagName;
  bool isBody = false;
  bool isLeg = false;  // scene
  bool isHand = false;
  engine::Handle<SwapColorOnHit> LegLess;  // scene
  engine::Vector2 directionLate;           // scene
  float ratioAddForceHit = 0.6f, ratioAddForceDame = 7;
  engine::Handle<StickWeaponScript> stickWeapon;
  engine::Handle<PickUpWeapon> pickUp;
  bool death = false;
  std::string tagTriggerCheckAttack;
  engine::Handle<engine::Transform> trans_pointAT;
  bool autoAttack = false;
  float ratioAttack = 100;
  bool isColorLocal = false;  // scene
  engine::Color ColorLocal;   // scene
  int orderLayerNormal = 0;
  bool modeBoxer_Fix = false;  // scene
  bool modeBoxer = false;
  bool isVibration = false;
  bool callStart = false;
  bool bolbox = false;
  engine::Handle<engine::FixedJoint2D> fixedJoint2D;
  engine::Handle<engine::Transform> boxBoxCollider;
  engine::Vector2 limit;  // hinge limits (lower, upper) in degrees
  std::string nameboxBoxColl;
  bool fixWeapon = false;
  float ratioPowerAttack = 0.26f;
  engine::Handle<SwapColorOnHit> tempSwap;
  bool blockdame_death = false;

  // Damage to this limb's fighter: slow motion, the strength multiplier on the other side,
  // the damage sound and, for the player, vibration.
  void changeHealth(int value);
  // Damage without slow motion, sound, vibration or multiplier.
  void changeHealthNotSlow(int value);
  // Starts the hit flash (two colour phases in real time).
  void changeColorOnHit();
  // Opens the 0.25 s (real time) block window, unless it is already open.
  void BlockDame_();
  // Holds the block window open for good: the fighter is dead.
  void BlockDame_Death();
  void revivePlayer();
  // Re-arms the start step, so that an explicit Start() runs it again.
  void offCalls();
  // Deletes the limb's object after this many seconds of game time.
  void Destroythisgo(float seconds);

  // Knock with a 0.1 s (real time) cooldown; also pushes the lower segment of an isLeg limb.
  void add_force(engine::Vector2 direction, float ratio);
  // Plain push, no cooldown (leg separation).
  void add_froce_fixStay(engine::Vector2 direction, float ratio);
  // Push of a lower segment at its force point; n is already a unit vector.
  void add_forceFix_Leg(engine::Vector2 n, float r);
  // The death fling: drops a held weapon, hides goTrigger, flings the limb from the root.
  void add_froceOnDeath();
  // The automatic swing at the force point; direction is not normalised.
  void addForce_Attack(engine::Vector2 direction);

  void Awake() override;
  // Clears the cooldowns whose clearing steps a deactivation cut short.
  void OnEnable() override;
  // The start step; does nothing while callStart is set (see offCalls).
  void Start() override;
  // Brings the stay listening up to date before each step's messages (see refreshStays).
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  // Stays are heard only while a swing or a holding push could follow from one: a limb
  // resting after a swing, struck, or not attacking spares the physics its hundreds of
  // trigger stays a second. Called wherever those conditions change (the hand's pickup too),
  // and before every step, for whatever changed them from outside.
  void refreshStays();

  // The limb's flash, knocks and swings, and their cooldowns.
  const HitFeedback& feedback() const { return feedback_; }

 private:
  struct Parties;
  bool readContact(const engine::Collision2D& collision, ContactFacts& facts, Parties& parties) const;
  void respond(const LimbContact& contact, const Parties& parties);
  void onSpikes(const LimbContact& contact, const Parties& c);
  void onWeapon(const LimbContact& contact, const Parties& c);
  void onClash(const Parties& c);
  void struckKnocks(const Parties& c);
  void onStruck(const Parties& c);
  void onHead(const LimbContact& contact, const Parties& c);
  void onButt(const LimbContact& contact, const Parties& c);
  void onAlly(const Parties& c);
  void shieldToEndOfFrame();

  HitDamage damage_{*this};
  HitFeedback feedback_{*this};
  engine::Coroutine closeBlockWindow();
  engine::Coroutine clearShield();
};

}  // namespace game
