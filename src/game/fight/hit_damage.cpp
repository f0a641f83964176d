/*
 * Passes a blow's points to the health of the fighter that owns the limb. Slowed surrounds the
 * damage with events and may double it, while Plain applies it silently; both end in apply, which
 * keeps the tally and notes a kill.
 */
#include "game/fight/hit_damage.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "game/fight/fight_events.h"
#include "game/fight/health_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

void HitDamage::Slowed(int value) {
  // With the booster on, 2 points cost an enemy 4 but the player still 2.
  const int points = SlowedPoints(value, limb_.isPlayer, session().battle.boosterStengh);
  HealthScript* health = limb_.healthScript.get();
  // health may be null here, and both events still go out, so listeners must expect that.
  EventChannel<DamageDue>::Raise({&limb_, health, points});
  apply(points);
  EventChannel<DamageDealt>::Raise({&limb_, health, points, killed_});
  if (limb_.isPlayer && limb_.isVibration) {
    Device::Vibrate();
    if (Debug::Listening())
      Debug::Log("RUNGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG");
  }
}

void HitDamage::Plain(int value) { apply(value); }

void HitDamage::CountWeaponHit(const std::string& word, bool spikes) const {
  session().weapons.Hit(word);
  if (Debug::Listening())
    Debug::Log(
        "weapon hit: " + (limb_.healthScript ? limb_.healthScript->gameObject()->name : limb_.gameObject()->name) +
        " by " + (word.empty() && spikes ? std::string("SPIKES") : word));
}

void HitDamage::apply(int points) {
  HealthScript* health = limb_.healthScript.get();
  if (!health) return;
  // Names who was hurt, so that runs and soak tests can tell the sides apart in the log.
  if (Debug::Listening())
    Debug::Log("damage: " + health->gameObject()->name + " +" + std::to_string(points) + " (" +
               limb_.gameObject()->name + ")");
  session().damage.Add(health->gameObject()->name, points);
  // Only the change from alive to dead counts as a kill, so a later blow on the same body sets
  // killed_ back to false.
  const bool wasDead = health->deathed;
  health->changeHealth(points);
  killed_ = !wasDead && health->deathed;
}

}  // namespace game
