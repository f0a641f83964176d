// A fighter reduced to what its steering touches: a root with MovementScript and two bodies
// (the main body and one more limb), far apart so they never touch. Gravity is the world's
// usual -9.81 unless a test turns it off through the fighter's `gravity`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/game_state.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "game/fight/movement_script.h"
#include "game/flow/gui_manager.h"
#include "game/state/bad_logic.h"
#include "game/state/sta.h"

namespace movement_test {

using namespace engine;
using namespace game;

constexpr float kFrame = 1.f / 60.f;  // the engine's pace
constexpr float kStep = 0.02f;        // a frame of this length runs exactly one fixed step

struct MovementFixture : ::testing::Test {
  game::testing::GameState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override { world = std::make_unique<World>(); }
  void TearDown() override { world.reset(); }

  // Root tagged `tag` at the origin, main body at (0, y), a second limb 5 m to its right.
  MovementScript* MakeFighter(float y = -5, const std::string& tag = "Player") {
    GameObject* root = world->CreateGameObject("Fighter");
    root->tag = tag;
    World::ConstructionScope scope(*world);
    body = MakeBody(root, "Torso", {0, y});
    other = MakeBody(root, "Leg", {5, y});
    movement = root->AddComponent<MovementScript>();
    movement->rigi2d = body;
    movement->moveSpeed = 10;
    movement->power = 100;
    movement->timeLockControl = 0.5f;
    return movement;
  }

  Rigidbody2D* MakeBody(GameObject* root, const std::string& name, Vector2 at) {
    GameObject* go = world->CreateGameObject(name, root->transform());
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(1);
    rb->SetAngularDrag(0);
    go->AddComponent<BoxCollider2D>()->SetSize({0.3f, 1.9f});
    return rb;
  }

  // A fighter floating free: no gravity on its bodies, so velocities change only by steering.
  MovementScript* MakeFloatingFighter() {
    MakeFighter();
    movement->gravity = 0;
    return movement;
  }

  void Frames(int n, float seconds = kFrame) {
    for (int i = 0; i < n; ++i) world->Frame(seconds);
  }
  // Frames of 1/60 s until `seconds` of real time have passed since the call.
  void RunFor(float seconds) { world->RunFor(seconds); }

  Debug::Capture log;
  std::unique_ptr<World> world;
  MovementScript* movement = nullptr;
  Rigidbody2D* body = nullptr;
  Rigidbody2D* other = nullptr;
};

}  // namespace movement_test
