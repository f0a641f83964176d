/*
 * Feeds two input axes to a fighter's MovementScript whenever Steer runs, and forwards health
 * requests to the HealthScript on the same object. Start publishes each component through its own
 * static Instance and looks up the health; while no HealthScript is found, the forwarding calls do
 * nothing and perHealthLeft gives 0.
 */
#include "game/fight/player_movement.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(PlayerMovement, ENGINE_FIELD(PlayerMovement, movement));
ENGINE_COMPONENT(PlayerNumberTwoMovement, ENGINE_FIELD(PlayerNumberTwoMovement, movement));

void PlayerSteering::FindHealth() { healthPlayer = GetComponent<HealthScript>(); }

void PlayerSteering::Steer() {
  if (movement) movement->setHV(Input::GetAxis(axisX_), Input::GetAxis(axisY_));
}

int PlayerSteering::perHealthLeft() const { return healthPlayer ? healthPlayer->perHealthLeft() : 0; }

void PlayerSteering::resetDameHealth() {
  if (healthPlayer) healthPlayer->resetDame();
}

void PlayerSteering::revivePlayer() {
  if (healthPlayer) healthPlayer->RevivePlayer();
}

void PlayerMovement::Start() {
  Instance = this;
  FindHealth();
}

void PlayerNumberTwoMovement::Start() {
  Instance = this;
  FindHealth();
}

}  // namespace game
