// A campaign level as the game loads it (the real scene with the battle UI prefab), with
// preferences as a player who has played a little has them, and helpers to click the UI by
// path the way a player or a script does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/battle_fixture.h"
#include "engine/automation/object_click.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/fight/enemy_movement.h"
#include "game/flow/ad_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/show/slow_motion_script.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game::testing {

class LevelFlowTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    session().campaign = {};
    session().adManagerExists = false;
    assets = std::string(RAGBRAWL_SOURCE_DIR) + "/assets";
    UseAssets(assets);
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt(keys::Coin, 100);
    PlayerPrefs::SetInt(keys::NeverShowAgain, 1);  // no tutorial: the mission panel opens the battle
    for (const char* k : {keys::BoosterHealth, keys::BoosterStrength, keys::BoosterKill}) PlayerPrefs::SetInt(k, 1);
    PlayerPrefs::SetInt("Classic1", 4);
  }
  void TearDown() override {
    session().campaign = {};
    engine::Resources::SetAssetsRoot(assets);
    engine::Resources::UnloadAll();
    BattleTest::TearDown();
  }

  void UseAssets(const std::string& root) {
    engine::Resources::SetAssetsRoot(root);
    engine::Resources::UnloadAll();
    ASSERT_EQ(engine::Physics2D::LoadLayerSettings(root + "/settings/layers.json"), "");
  }

  // Loads Classic_<level> as the level list would launch it.
  void Open(int level, int maxLevel = 30, const std::string& next = "") {
    session().campaign.nameMode = "Classic";
    session().campaign.nameUI = "Classic";
    session().campaign.nameLevel = std::to_string(level);
    session().campaign.maxlevel = maxLevel;
    session().campaign.keyModeNext = next;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Classic_" + std::to_string(level)));
    Frames(1);
  }

  // The enemies stand still, so nothing but the test decides the battle.
  void HoldEnemies() {
    for (EnemyMovement* ai : engine::FindObjectsOfType<EnemyMovement>()) ai->SetEnabled(false);
  }

  ::testing::AssertionResult Click(const std::string& path) {
    std::string why;
    if (engine::ClickObjectAtPath(path, &why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
  }

  bool Shown(const std::string& rootPath) {
    const auto slash = rootPath.find('/');
    engine::GameObject* root = engine::GameObject::Find(rootPath.substr(0, slash));
    if (!root) return false;
    if (slash == std::string::npos) return root->activeInHierarchy();
    engine::Transform* t = root->transform()->Find(rootPath.substr(slash + 1));
    return t && t->gameObject()->activeInHierarchy();
  }

  // From the mission panel to live play: start, then the 4 s countdown in real time.
  void StartBattle() {
    ASSERT_TRUE(Click("GUI_/panelMission/Card/btnStart"));
    RunFor(4.1f);
    ASSERT_FALSE(session().battle.pause) << "the countdown ended";
  }

  // Kills every enemy the way the kill booster does, then waits for the win flow.
  void WinNow() {
    ASSERT_TRUE(EnemiesManager::Instance);
    EnemiesManager::Instance->deleteAllEnemy();
    ASSERT_TRUE(session().battle.win);
    RunFor(1.2f);
  }

  int Pref(const std::string& key) { return engine::PlayerPrefs::GetInt(key); }

  // After the last kill: frame by frame until the level's state reads won (1..3 stars); the
  // saves made in that frame, or -1 if it never came.
  int SavesInTheFrameTheLevelIsWon(const std::string& levelKey) {
    for (int frame = 0; frame < 600; ++frame) {
      const int saves = engine::PlayerPrefs::saveCount();
      Frames(1);
      if (const int state = Pref(levelKey); state >= 1 && state <= 3) return engine::PlayerPrefs::saveCount() - saves;
    }
    return -1;
  }

  // Index of the first log line containing `text` from `from` on, or -1.
  int LogIndex(const std::string& text, int from = 0) {
    const auto& lines = log.lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].text.find(text) != std::string::npos) return i;
    return -1;
  }

  std::string assets;
};

}  // namespace game::testing
