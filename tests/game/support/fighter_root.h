// The smallest fighter the game's scripts read: a root with its layer, movement and health, and a
// kinematic main body at `at`. Nothing steers or draws it.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"

namespace game::testing {

inline HealthScript* MakeFighterRoot(engine::World& w, bool player, engine::Vector2 at) {
  using namespace engine;
  GameObject* root = w.CreateGameObject(player ? "Player" : "Enemy");
  World::ConstructionScope scope(w);
  root->AddComponent<SetupScript>()->nameLayer_body = player ? "Player" : "Enemy";
  auto* movement = root->AddComponent<MovementScript>();
  GameObject* body = w.CreateGameObject("Body", root->transform());
  body->transform()->SetPosition(at);
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  movement->rigi2d = rb;
  auto* health = root->AddComponent<HealthScript>();
  health->isPlayer = player;
  health->movement = movement;
  return health;
}

}  // namespace game::testing
