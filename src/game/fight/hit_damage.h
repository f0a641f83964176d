// HitDamage: what a limb's blow costs its fighter. The slowed damage of a hit limb counts double
// against an enemy while the strength booster is on; the limb's other damage counts as it is.
#pragma once

namespace game {

struct HitDamage {
  static int SlowedPoints(int value, bool onPlayer, bool strengthBooster) {
    return !onPlayer && strengthBooster ? value * 2 : value;
  }
};

}  // namespace game
