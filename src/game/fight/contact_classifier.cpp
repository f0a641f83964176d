/*
 * Sorts one contact into a kind and its damage by testing the cases from top to bottom and
 * returning at the first match. The result depends on the passed facts alone; a raised shield
 * turns spikes or a strike into a knock and lets the search go on.
 */
#include "game/fight/contact_classifier.h"

namespace game {

std::string_view ContactKindName(ContactKind kind) {
  switch (kind) {
    case ContactKind::None: return "none";
    case ContactKind::Spikes: return "spikes";
    case ContactKind::Weapon: return "weapon";
    case ContactKind::Clash: return "clash";
    case ContactKind::Struck: return "struck";
    case ContactKind::Head: return "head";
    case ContactKind::Butt: return "butt";
    case ContactKind::Ally: return "ally";
  }
  return "?";
}

namespace {

// The other limb can still take part: there, awake and out of its block window.
bool Ready(const OtherLimbFacts& o) { return o.present && o.enabled && !o.blockdame; }

}  // namespace

LimbContact ContactClassifier::Classify(const ContactFacts& c) {
  const LimbFacts& self = c.self;
  const OtherLimbFacts& other = c.other;
  LimbContact out;
  // Fills the shared result, so a knock-only flag set by an earlier case survives into the kind
  // returned later.
  auto is = [&](ContactKind kind, int points = 0, int otherPoints = 0) {
    out.kind = kind;
    out.points = points;
    out.otherPoints = otherPoints;
    return out;
  };

  if (c.otherTag == "SPIKES") {
    if (!self.shield) return is(ContactKind::Spikes, self.taggedHead ? 2 : 1);
    out.spikesKnockOnly = true;
  }
  // A shielded limb, or one without isHit, still gets the Weapon kind, but with 0 points.
  if (c.otherTag == "Weapon_Stick" && c.weapon.present && c.weapon.used && !c.weapon.blockdame &&
      c.weapon.ofPlayer != self.isPlayer)
    return is(ContactKind::Weapon, self.isHit && !self.shield ? 1 : 0);
  if (self.isPlayer && !self.isHit && !self.modeBoxer && !self.modeBoxer_Fix && c.otherTag == "EnemyAttack" &&
      Ready(other) && !other.modeBoxer_Fix)
    return is(ContactKind::Clash);
  // With the shield up the search continues, so the result can be struckKnockOnly together with
  // Butt at 0 points.
  if (self.isHit && c.otherTag == self.tagHit && Ready(other) && !other.modeBoxer_Fix && !self.taggedLeg) {
    if (!self.shield) return is(ContactKind::Struck, 1);
    out.struckKnockOnly = true;
  }
  // Each shield cancels only its own side's loss: a shielded head against a bare one gives 0 and
  // 2.
  if (self.isHead && self.isPlayer && !self.modeBoxer_Fix && c.otherTag == "头部" && Ready(other))
    return is(ContactKind::Head, self.shield ? 0 : 2, other.shield ? 0 : 2);
  if (self.isHit && !self.isHead && !self.modeBoxer_Fix && other.present && !c.sameLayer && !other.sameTagName &&
      other.isHit && !other.modeBoxer_Fix && Ready(other))
    return is(ContactKind::Butt, other.isHead && !self.shield ? 1 : 0);
  if (!self.death && other.present && other.movementFree && !other.sameParent && other.isPlayer == self.isPlayer)
    return is(ContactKind::Ally);
  return out;
}

}  // namespace game
