// The real menu scene in a fresh world with preferences in a temporary folder; clicks go
// through the same path a player's tap takes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../support/battle_fixture.h"
#include "engine/automation/object_click.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/local_date.h"
#include "game/show/sound_manager.h"
#include "game/state/session.h"

namespace game::testing {

class MenuTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    engine::Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    engine::LocalDate::SetOverride({.day = 17, .month = 3, .year = 2026});
    session().campaign.nameMode = "Classic";
    session().campaign.nameLevel = "1";
    session().campaign.MODEINFOS.clear();
    session().soundManagerExists = false;
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::LocalDate::ClearOverride();
    session().soundManagerExists = false;
    BattleTest::TearDown();
  }

  // The store of a player who has launched the game before.
  static void SecondLaunch() {
    engine::PlayerPrefs::SetInt("FirstTimePlayGame", 1);
    engine::PlayerPrefs::SetInt("Classicunlocked", 1);
  }
  // Loads the menu and runs its first frame.
  void OpenMenu() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
    Frames(1);
  }
  static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  void Click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(engine::ClickObjectAtPath(path, &why)) << path << ": " << why;
    Frames(1);
  }
  // A key pressed and released within one frame, as the platform delivers a tap.
  void Tap(engine::KeyCode key) {
    engine::Input::BeginFrame();
    engine::Input::TapKey(key);
    Frames(1);
    engine::Input::BeginFrame();
    Frames(1);  // what the key opened settles
  }
  template <class T>
  static T* On(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

}  // namespace game::testing
