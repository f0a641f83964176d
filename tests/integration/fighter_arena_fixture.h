// The test arena loaded in this process, headless, with the game's assets: tests steer the
// player's fighter through the virtual axes and read its bodies and joints directly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/support/temp_folder.h"
#include "engine/time/time.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/movement_script.h"
#include "game/state/bad_logic.h"
#include "game/state/sta.h"
#include "game/support/game_state.h"

namespace arena_test {

using namespace engine;
using namespace game;

constexpr float kFrame = 1.f / 60.f;

class FighterArena : public ::testing::Test {
 protected:
  game::testing::GameState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override {
    std::vector<DataError> errors;
    ASSERT_TRUE(LayerSettings::LoadFromAssets(errors));
    PlayerPrefs::Open(data.str());
    world = std::make_unique<World>();
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestArena"));
    player = Root("Player");
    ASSERT_NE(player, nullptr);
    movement = player->GetComponent<MovementScript>();
    ASSERT_NE(movement, nullptr);
  }
  void TearDown() override { world.reset(); }

  GameObject* Root(const std::string& name) const {
    for (GameObject* go : world->RootObjects())
      if (go->name == name) return go;
    return nullptr;
  }
  Rigidbody2D* MainBody() const { return movement->rigi2d; }

  // How far apart the two ends of each joint of the fighter are: 0 for a rig held together.
  static float WorstJointGap(GameObject* fighter) {
    float worst = 0;
    auto gap = [&](Joint2D* j) {
      Rigidbody2D* own = j->attachedRigidbody();
      Rigidbody2D* other = j->connectedBody();
      if (!own || !other || !j->isConnected()) return;
      const Vector2 a = own->transform()->TransformPoint(j->anchor());
      const Vector2 b = other->transform()->TransformPoint(j->connectedAnchor());
      worst = std::max(worst, Vector2::Distance(a, b));
    };
    for (auto* j : fighter->GetComponentsInChildren<FixedJoint2D>()) gap(j);
    for (auto* j : fighter->GetComponentsInChildren<HingeJoint2D>()) gap(j);
    return worst;
  }

  static float KineticEnergy(GameObject* fighter) {
    float e = 0;
    for (auto* rb : fighter->GetComponentsInChildren<Rigidbody2D>())
      e += 0.5f * rb->mass() * rb->velocity().sqrMagnitude();
    return e;
  }

  // The arena's enemies stand where they are (for tests of the player's fighter on its own).
  void HoldEnemies() {
    for (EnemyMovement* ai : FindObjectsOfType<EnemyMovement>()) ai->SetEnabled(false);
  }

  void Steer(float h, float v) {
    Input::SetAxisSource("Horizontal", "script", h);
    Input::SetAxisSource("Vertical", "script", v);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kFrame);
  }

  engine::testing::TempFolder data;
  Debug::Capture log;
  std::unique_ptr<World> world;
  GameObject* player = nullptr;
  MovementScript* movement = nullptr;
};

}  // namespace arena_test
