// SwapColorOnHit, damage: the points a blow costs the limb's fighter, what the fight tells
// about it (DamageDue, DamageDealt), the tallies and the vibration.
#include "game/fight/swap_color_on_hit.h"
#include "game/fight/hit_damage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/state/session.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/stick_weapon_script.h"
#include "game/fight/type_attack.h"
#include "game/state/session.h"
#include "game/fight/fight_events.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/coroutine.h"
#include "game/fight/health_script.h"
#include "game/fight/limb_tuning.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/state/session.h"

#include "game/fight/limb_geometry.h"

namespace game {

using namespace engine;
using limb::OnColliderOrBody;
using limb::Position;
using limb::RootPosition;

void SwapColorOnHit::changeHealth(int value) {
  const int points = HitDamage::SlowedPoints(value, isPlayer, session().battle.boosterStengh);
  EventChannel<DamageDue>::Raise({this, healthScript.get(), points});
  applyDamage(points);
  EventChannel<DamageDealt>::Raise({this, healthScript.get(), points, lastBlowKilled});
  if (isPlayer && isVibration) {
    Device::Vibrate();
    if (Debug::Listening()) Debug::Log("RUNGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG");
  }
}

void SwapColorOnHit::changeHealthNotSlow(int value) { applyDamage(value); }

void SwapColorOnHit::applyDamage(int points) {
  if (!healthScript) return;
  // Names who was hurt, so that runs and soak tests can tell the sides apart in the log.
  if (Debug::Listening())
    Debug::Log("damage: " + healthScript->gameObject()->name + " +" + std::to_string(points) + " (" +
               gameObject()->name + ")");
  session().damage.Add(healthScript->gameObject()->name, points);
  const bool wasDead = healthScript->deathed;
  healthScript->changeHealth(points);
  lastBlowKilled = !wasDead && healthScript->deathed;
}


}  // namespace game
