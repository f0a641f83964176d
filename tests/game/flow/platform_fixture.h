// A fresh world with preferences in a temporary folder, a clean bus and facade, cleared flags
// and no host; helpers to add the facade, the desktop host and small panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../engine/support/temp_folder.h"
#include "engine/automation/object_click.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/files/data_folder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/local_date.h"
#include "game/flow/ad_manager.h"
#include "game/flow/android_manager.h"
#include "game/flow/desktop_publisher_host.h"
#include "game/flow/event_manager.h"
#include "game/flow/panel_links.h"
#include "game/state/session.h"

namespace game::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    session().battle = {};
    session().ui = {};
    PanelLinks::Reset();
    EventManager::GetInstance().Clear();
    session().adManagerExists = false;
    AndroidManager::Reset();
    session().wallet.coin = 0;
    engine::PlayerPrefs::Open(data.str());
    engine::SetDataFolder(data.str());
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    engine::LocalDate::ClearOverride();
    EventManager::GetInstance().Clear();
    session().adManagerExists = false;
    AndroidManager::Reset();
    PanelLinks::Reset();
    engine::PlayerPrefs::ResetInMemory();
    engine::Debug::SetEchoToStderr(true);
  }

  // The facade on its scene object, attached to a desktop host answering in this mode.
  DesktopPublisherHost* WithHost(AdHostMode mode) {
    DesktopPublisherHost* host = DesktopPublisherHost::Install(mode);
    world->CreateGameObject("ADManager")->AddComponent<ADManager>();
    Frames(1);  // the facade's first frame attaches the host
    return host;
  }

  // An inactive object to fill before showing it.
  engine::GameObject* Hidden(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = world->CreateGameObject(name, parent);
    go->SetActive(false);
    return go;
  }

  bool Click(const std::string& path) {
    std::string why;
    return engine::ClickObjectAtPath(path, &why);
  }

  void Frames(int n) { world->Frames(n); }
  void RunFor(float seconds) { world->RunFor(seconds); }

  engine::testing::TempFolder data;
  engine::Debug::Capture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace game::testing
