// A fresh world, preferences in a temporary folder, cleared battle flags, and small fighters
// built in code for the battle-spine tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../engine/support/temp_folder.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "game/fight/auto_check_out.h"
#include "game/fight/health_script.h"
#include "game/fight/setup_script.h"
#include "game/flow/gui_manager.h"
#include "game/state/bad_logic.h"
#include "game/state/coin_manager.h"
#include "game/state/sta.h"
#include "game_state.h"

namespace game::testing {

// Stands in for the level flow and records when the battle hands over to it.
class RecordingFlow : public GUIManager {
 public:
  int loses = 0, completes = 0;
  float loseAt = -1, completedAt = -1;
  void OnLose() override {
    ++loses;
    loseAt = engine::Time::realtimeSinceStartup();
  }
  void OnCompleted() override {
    ++completes;
    completedAt = engine::Time::realtimeSinceStartup();
  }
};

class BattleTest : public ::testing::Test {
 protected:
  // The shipped assets and their physics layers, for tests of real prefabs and scenes; "" or
  // what was wrong with the layers file.
  static std::string UseShippedAssets() {
    const std::string assets = std::string(RAGBRAWL_SOURCE_DIR) + "/assets";
    engine::Resources::SetAssetsRoot(assets);
    return engine::Physics2D::LoadLayerSettings(assets + "/settings/layers.json");
  }
  GameState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override {
    engine::PlayerPrefs::Open(data.str());
    world = std::make_unique<engine::World>();
  }
  void TearDown() override { world.reset(); }

  // A fighter root with its configuration, health, head, centre point and two overlays;
  // addLimbs runs before anything wakes, as a scene load would have it.
  HealthScript* MakeFighter(const std::string& name, const std::string& tag, int health, bool endless = false,
                            const std::function<void(engine::GameObject*)>& addLimbs = {}) {
    using namespace engine;
    GameObject* root = world->CreateGameObject(name);
    root->tag = tag;
    const bool player = tag == "Player";
    World::ConstructionScope scope(*world);
    auto* setup = root->AddComponent<SetupScript>();
    setup->nameLayer_body = player ? "Player" : "Enemy";
    setup->colorHit = {1, 0, 0, 1};
    auto* hs = root->AddComponent<HealthScript>();
    hs->health = health;
    hs->endlessMode = endless;
    world->CreateGameObject("HeadPlayer", root->transform())->transform()->SetLocalPosition({0, 3});
    GameObject* centre = world->CreateGameObject(player ? "FollowPoint" : "CenterPoint", root->transform());
    centre->transform()->SetLocalPosition({0, -2.71f});
    centre->AddComponent<AutoCheckOut>();
    for (const char* overlay : {"overlayA", "overlayB"}) {
      GameObject* o = world->CreateGameObject(overlay, root->transform());
      hs->SPR_S_C.emplace_back(o->AddComponent<SpriteRenderer>());
    }
    if (addLimbs) addLimbs(root);
    return hs;
  }

  void Frames(int n) { world->Frames(n); }
  void RunFor(float realSeconds) { world->RunFor(realSeconds); }

  engine::testing::TempFolder data;
  engine::Debug::Capture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace game::testing
