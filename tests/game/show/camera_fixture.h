// A battle's camera rig built in code: the main camera at z -10 with the slow-motion
// controller (scene values as in the battle camera prefab) and, when asked, the battle
// camera, a player's centre point and enemies on the roster.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/battle_fixture.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/flow/enemies_manager.h"
#include "game/show/camera_script.h"
#include "game/show/old_tv_script.h"
#include "game/show/slow_motion_script.h"

namespace game::testing {

class CameraRigTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    engine::Screen::SetSize(1280, 720);
  }

  // The camera with the slow-motion controller, its fields set before it wakes.
  SlowMotionScript* MakeSlowMotion() {
    using namespace engine;
    camObject = world->CreateGameObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    camera = camObject->AddComponent<Camera>();
    World::ConstructionScope scope(*world);
    slow = camObject->AddComponent<SlowMotionScript>();
    slow->ortgSizeMin = 12;
    slow->ortgSizeMax = 18;
    slow->ortgSizeNormal = 14;
    slow->timeScale = 1;
    slow->smooth = 0.02f;
    slow->speedZoomOut = 6;
    return slow;
  }
  // Runs the opening frame and ends the countdown as the level flow does.
  void Begin() {
    Frames(1);
    slow->camstart = false;  // the countdown has ended
    engine::Time::SetTimeScale(slow->timeScale);
  }
  float Size() const { return camera->orthographicSize; }

  engine::GameObject* camObject = nullptr;
  engine::Camera* camera = nullptr;
  SlowMotionScript* slow = nullptr;
};

}  // namespace game::testing
