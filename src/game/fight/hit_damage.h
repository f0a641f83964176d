// HitDamage: what a blow costs the limb's fighter. Tells the fight (DamageDue before the damage,
// so that slow motion sets in first, then DamageDealt), counts the run's tallies, vibrates for the
// player and remembers whether the contact's last blow killed. The slowed damage of a hit limb
// counts double against an enemy while the strength booster is on.
#pragma once

#include <string>

namespace game {

class SwapColorOnHit;

class HitDamage {
 public:
  explicit HitDamage(SwapColorOnHit& limb) : limb_(limb) {}
  HitDamage(const HitDamage&) = delete;
  HitDamage& operator=(const HitDamage&) = delete;

  static int SlowedPoints(int value, bool onPlayer, bool strengthBooster) {
    return !onPlayer && strengthBooster ? value * 2 : value;
  }

  // A new contact: none of its blows has killed yet.
  void NewContact() { killed_ = false; }
  // Damage with slow motion, the strength booster, the damage sound and, for the player, vibration.
  void Slowed(int value);
  // Damage alone.
  void Plain(int value);
  // Counts a blow of this weapon word in the run's weapon tally ("" counts as spikes); the log
  // names a blow without a word "SPIKES" only for spikes.
  void CountWeaponHit(const std::string& word, bool spikes) const;
  // The last damage of this contact killed the fighter.
  bool killed() const { return killed_; }

 private:
  void apply(int points);

  SwapColorOnHit& limb_;
  bool killed_ = false;
};

}  // namespace game
