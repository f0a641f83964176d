// ContactClassifier on plain facts: which case a contact is, in the order the cases are tried,
// and what each costs. The component's reading of a collision and its responses are checked in
// contact_cases_test.cpp.
#include "game/fight/contact_classifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace game;

// A hit limb of the player's fighter; `other` is a ready hit limb of an enemy.
ContactFacts PlayerHitLimb(std::string_view otherTag) {
  ContactFacts f;
  f.self.isHit = true;
  f.self.isPlayer = true;
  // This is the tag that can strike the limb. The rows keep it and vary otherTag: "EnemyAttack"
  // gives Struck, while "PlayerAttack" gives None even though it is an attack tag.
  f.self.tagHit = "EnemyAttack";
  f.otherTag = otherTag;
  // The other limb starts with isHead and shield unset, so a tag with no case of its own, such as
  // "Untagged", ends as a Butt for 0 points. Setting isHead raises that to 1.
  f.other.present = f.other.enabled = f.other.isHit = true;
  return f;
}

// Turns the hit limb into an attacking one by clearing isHit on both sides and the tag that could
// strike it. The other limb stays present and enabled, so with the tag "EnemyAttack" these facts
// are already a Clash, and each refusal row has to change just one of them.
ContactFacts PlayerAttackLimb(std::string_view otherTag) {
  ContactFacts f = PlayerHitLimb(otherTag);
  f.self.isHit = false;
  f.self.tagHit = "";
  f.other.isHit = false;
  return f;
}

// The weapon case on its own: the hit limb takes 1 point from it, the attack limb parries it for
// 0.
ContactFacts HeldWeapon(bool onHitLimb) {
  ContactFacts f = onHitLimb ? PlayerHitLimb("Weapon_Stick") : PlayerAttackLimb("Weapon_Stick");
  // Clears the other limb so that no limb case can answer once the weapon is refused. Without
  // this, a refused weapon on a hit limb could come out as a Butt instead of the None those rows
  // expect.
  f.other = {};
  // The values go in by position, so reordering the struct's bool fields would change their
  // meaning without a compile error. They have to describe a weapon that hits: the refusal rows
  // then set used to false, or ofPlayer or blockdame to true.
  f.weapon = {true, true, false, false};
  return f;
}

// Two enemies' hit limbs bumping.
ContactFacts AllyLimbs() {
  ContactFacts f = PlayerHitLimb("Untagged");
  f.self.isPlayer = false;
  f.self.tagHit = "PlayerAttack";
  // Either flag alone rules out a Butt, as two rows of the table show, so these limbs get past
  // that case and reach Ally.
  f.sameLayer = f.other.sameTagName = true;
  // An ally whose movement is not free is in its push cooldown and gives None, so the flag must be
  // set here.
  f.other.movementFree = true;
  return f;
}

// One contact and the whole result expected of it. The trailing fields default to zero and false,
// so a row that stops at ContactKind::None also checks that nobody loses points and that no knock
// is reported.
struct Row {
  const char* name;
  ContactFacts facts;
  ContactKind kind;
  int points = 0;
  int otherPoints = 0;
  // A knock is reported beside the kind, not as a kind: shielded spikes set this flag and the
  // later cases are still tried, so the same contact can also be a Butt.
  bool spikesKnockOnly = false;
  bool struckKnockOnly = false;
};

// Takes the facts by value, edits that copy and returns it, so a row can be written as a base
// contact plus the facts that differ. The generic lambdas receive the copy by reference; one
// taking it by value would change nothing.
template <class F>
ContactFacts With(ContactFacts f, F change) {
  change(f);
  return f;
}

// The rows are grouped by case, and most refusals differ from an accepted contact by one fact,
// which is then the reason for the None. Where two cases could hold, the kind tells which came
// first: spikes on a limb touching a head cost 1, the same as a butt by that head, so the points
// alone would not show the order.
const Row kRows[] = {
    {"spikes cost one", PlayerHitLimb("SPIKES"), ContactKind::Spikes, 1},
    {"spikes on a head shape cost two", With(PlayerHitLimb("SPIKES"), [](auto& f) { f.self.taggedHead = true; }),
     ContactKind::Spikes, 2},
    {"spikes come before a butt by the same limb",
     With(PlayerHitLimb("SPIKES"), [](auto& f) { f.other.isHead = true; }), ContactKind::Spikes, 1},
    {"shielded spikes knock, then the butt", With(PlayerHitLimb("SPIKES"), [](auto& f) { f.self.shield = true; }),
     ContactKind::Butt, 0, 0, true},
    {"shielded spikes alone only knock",
     With(PlayerHitLimb("SPIKES"), [](auto& f) { f.self.shield = true, f.other = {}; }), ContactKind::None, 0, 0, true},

    {"enemy weapon on a hit limb", HeldWeapon(true), ContactKind::Weapon, 1},
    {"enemy weapon on a shielded hit limb", With(HeldWeapon(true), [](auto& f) { f.self.shield = true; }),
     ContactKind::Weapon, 0},
    {"enemy weapon on an attack limb is parried", HeldWeapon(false), ContactKind::Weapon, 0},
    {"own side's weapon", With(HeldWeapon(true), [](auto& f) { f.weapon.ofPlayer = true; }), ContactKind::None},
    {"weapon lying free", With(HeldWeapon(true), [](auto& f) { f.weapon.used = false; }), ContactKind::None},
    {"weapon in its block window", With(HeldWeapon(true), [](auto& f) { f.weapon.blockdame = true; }),
     ContactKind::None},
    {"weapon tag without a weapon", With(HeldWeapon(true), [](auto& f) { f.weapon = {}; }), ContactKind::None},

    {"player's fist on an enemy fist", PlayerAttackLimb("EnemyAttack"), ContactKind::Clash},
    {"no clash in boxer mode", With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.self.modeBoxer = true; }),
     ContactKind::None},
    {"no clash for a boxer fixed limb",
     With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.self.modeBoxer_Fix = true; }), ContactKind::None},
    {"no clash with a boxer fixed fist",
     With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.other.modeBoxer_Fix = true; }), ContactKind::None},
    {"no clash with a blocked fist", With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.other.blockdame = true; }),
     ContactKind::None},
    {"no clash with a disabled fist", With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.other.enabled = false; }),
     ContactKind::None},
    {"the enemy's fist clashes not", With(PlayerAttackLimb("EnemyAttack"), [](auto& f) { f.self.isPlayer = false; }),
     ContactKind::None},

    {"enemy fist on a hit limb", With(PlayerHitLimb("EnemyAttack"), [](auto& f) { f.other.isHit = false; }),
     ContactKind::Struck, 1},
    {"shielded limb struck only knocks",
     With(PlayerHitLimb("EnemyAttack"), [](auto& f) { f.other.isHit = false, f.self.shield = true; }),
     ContactKind::None, 0, 0, false, true},
    {"a leg is never struck",
     With(PlayerHitLimb("EnemyAttack"), [](auto& f) { f.other.isHit = false, f.self.taggedLeg = true; }),
     ContactKind::None},
    {"struck by a blocked fist",
     With(PlayerHitLimb("EnemyAttack"), [](auto& f) { f.other.isHit = false, f.other.blockdame = true; }),
     ContactKind::None},
    {"a tag other than the other side's attack",
     With(PlayerHitLimb("PlayerAttack"), [](auto& f) { f.other.isHit = false; }), ContactKind::None},

    {"player's head against a head", With(PlayerHitLimb("头部"), [](auto& f) { f.self.isHead = true; }),
     ContactKind::Head, 2, 2},
    {"shielded head hurts only the other",
     With(PlayerHitLimb("头部"), [](auto& f) { f.self.isHead = f.self.shield = true; }), ContactKind::Head, 0, 2},
    {"against a shielded head hurts only itself",
     With(PlayerHitLimb("头部"), [](auto& f) { f.self.isHead = f.other.shield = true; }), ContactKind::Head, 2, 0},
    {"only the player's head butts head on",
     With(PlayerHitLimb("头部"), [](auto& f) { f.self.isHead = true, f.self.isPlayer = false; }), ContactKind::None},

    {"hit limbs of two sides", PlayerHitLimb("Untagged"), ContactKind::Butt, 0},
    {"butted by a head", With(PlayerHitLimb("Untagged"), [](auto& f) { f.other.isHead = true; }), ContactKind::Butt, 1},
    {"butted by a head through the shield",
     With(PlayerHitLimb("Untagged"), [](auto& f) { f.other.isHead = f.self.shield = true; }), ContactKind::Butt, 0},
    {"a head does not butt", With(PlayerHitLimb("Untagged"), [](auto& f) { f.self.isHead = true; }), ContactKind::None},
    {"on one layer, no butt", With(PlayerHitLimb("Untagged"), [](auto& f) { f.sameLayer = true; }), ContactKind::None},
    {"of one side by tag, no butt", With(PlayerHitLimb("Untagged"), [](auto& f) { f.other.sameTagName = true; }),
     ContactKind::None},

    {"two enemies bump", AllyLimbs(), ContactKind::Ally},
    {"a dead limb makes no ally push", With(AllyLimbs(), [](auto& f) { f.self.death = true; }), ContactKind::None},
    {"one fighter's own limbs", With(AllyLimbs(), [](auto& f) { f.other.sameParent = true; }), ContactKind::None},
    {"an ally in its push cooldown", With(AllyLimbs(), [](auto& f) { f.other.movementFree = false; }),
     ContactKind::None},
    {"the other side is no ally", With(AllyLimbs(), [](auto& f) { f.other.isPlayer = true; }), ContactKind::None},
    {"nothing to classify", ContactFacts{}, ContactKind::None},
};

TEST(ContactClassifierTest, EachContactIsTheFirstCaseThatHolds) {
  for (const Row& row : kRows) {
    // The checks below don't stop the loop, so several rows can fail in one run; the trace puts
    // the row's name on each failure.
    SCOPED_TRACE(row.name);
    const LimbContact c = ContactClassifier::Classify(row.facts);
    // Comparing the names rather than the enum values makes a failure print readable words.
    EXPECT_EQ(ContactKindName(c.kind), ContactKindName(row.kind));
    EXPECT_EQ(c.points, row.points);
    // Only a head-on-head contact costs the other limb anything: 2 and 2 when both are bare, 0 and
    // 2 when the own head is shielded, 2 and 0 when the other one is.
    EXPECT_EQ(c.otherPoints, row.otherPoints);
    EXPECT_EQ(c.spikesKnockOnly, row.spikesKnockOnly);
    EXPECT_EQ(c.struckKnockOnly, row.struckKnockOnly);
  }
}

}  // namespace
