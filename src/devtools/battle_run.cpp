/*
 * Ties a battle to the automated run: it supplies the run report's game fields, maps a scene name
 * to a mode and level, and presses the buttons a player would. The fields and the launch hook are
 * registered during static initialisation; the hook later sets RAMMode and, with autoplay on,
 * installs AutoplayFlow. From then on its Update watches the GUIManager's panels and acts once
 * each has been up for a set real time.
 */
#include "devtools/battle_run.h"

#include <regex>

#include "economy/bad_logic.h"
#include "economy/pref_keys.h"
#include "engine/automation/launch_options.h"
#include "engine/automation/run_report.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/time.h"
#include "match/end_game_script.h"
#include "match/endless_mode_manager.h"
#include "match/enemies_manager.h"
#include "match/gui_manager.h"
#include "match/level_number.h"
#include "match/mission_manager.h"
#include "menus/ram_mode.h"
#include "menus/tutorial_manager.h"

namespace game {

using namespace engine;

namespace {

// Win is tested first, so it takes precedence if both flags are set; null means the battle is
// undecided.
DataValue Report_result() {
  if (BadLogic::win) return DataValue::String("win");
  if (BadLogic::lose) return DataValue::String("lose");
  return DataValue::Null();
}

// An endless-mode manager takes precedence over the enemies manager; with neither present the
// count is 0.
DataValue Report_kills() {
  if (EndlessModeManager::Instance_) return DataValue::Int(EndlessModeManager::Instance_->count);
  return DataValue::Int(EnemiesManager::Instance ? EnemiesManager::Instance->kills : 0);
}

// The stars the current level holds (a level unlocked and never won has none).
DataValue Report_stars() {
  const int state = PlayerPrefs::GetInt(keys::LevelKey(RAMMode::nameMode, ParseLevelNumber(RAMMode::nameLevel)));
  return DataValue::Int(keys::StarsOfLevelState(state));
}

// Exists for its initialiser, which runs before main. The report fields are registered as
// functions, so each value is read when the report asks for it, not here.
const bool kHooked = [] {
  RunReport::AddField("result", Report_result);
  RunReport::AddField("kills", Report_kills);
  RunReport::AddField("coins", [] { return DataValue::Int(PlayerPrefs::GetInt(keys::Coin)); });
  RunReport::AddField("stars", Report_stars);
  RunReport::AddField("mode", [] { return DataValue::String(RAMMode::nameMode); });
  RunReport::AddField("level", [] { return DataValue::Int(ParseLevelNumber(RAMMode::nameLevel)); });
  AddLaunchHook([](const LaunchOptions& options) {
    // A level opened by name plays as that level until the level list launches it properly.
    std::string mode, level;
    if (LevelOfSceneName(options.scene, mode, level)) {
      RAMMode::nameMode = mode;
      RAMMode::nameLevel = level;
    }
    if (options.autoplay) AutoplayFlow::Install(options.headless);
  });
  return true;
}();

bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

// The whole name must match: "Classic_12" gives mode "Classic" and level "12", while "Classic_0",
// "Classic_012" and "Classic_12345" are refused. On false, mode and level keep their old values.
bool LevelOfSceneName(const std::string& scene, std::string& mode, std::string& level) {
  static const std::regex pattern("([A-Za-z]+)_([1-9][0-9]{0,3})");
  std::smatch m;
  if (!std::regex_match(scene, m, pattern)) return false;
  mode = m[1];
  level = m[2];
  return true;
}

// The object survives scene loads, so one flow serves every battle of the run. With endRun false
// it still presses the buttons but leaves the end screen up.
AutoplayFlow* AutoplayFlow::Install(bool endRun) {
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("AutoplayFlow");
  world.DontDestroyOnLoad(go);
  auto* flow = go->AddComponent<AutoplayFlow>();
  flow->endRun = endRun;
  Instance = flow;
  return flow;
}

void AutoplayFlow::Update() {
  GUIManager* gm = GUIManager::Instance;
  const double now = Time::realtimeAsDouble();
  // No GUIManager means no battle is on screen. Forgetting the stamps here makes the next battle
  // time its panels afresh and lets its tutorial be closed again.
  if (!gm) {
    missionShownAt_ = endShownAt_ = tutorialShownAt_ = -1;
    tutorialClosed_ = false;
    return;
  }
  // The first-run tutorial goes with its Done button, as a player would close it.
  if (!Shown(gm->MissionPanel) && !tutorialClosed_) {
    if (GameObject* canvas = GameObject::Find(std::string(TutorialManager::kResource) + "(Clone)")) {
      if (tutorialShownAt_ < 0) tutorialShownAt_ = now;
      if (now - tutorialShownAt_ >= startAfterSeconds)
        if (auto* tutorial = canvas->GetComponentInChildren<TutorialManager>()) {
          tutorial->clickDone();
          tutorialClosed_ = true;
        }
    }
  }
  // The mission panel waits for its start button, as a player would press it.
  if (Shown(gm->MissionPanel)) {
    // A stamp of -1 means "not shown"; the first frame that sees the panel sets it, and hiding the
    // panel clears it.
    if (missionShownAt_ < 0) missionShownAt_ = now;
    if (now - missionShownAt_ >= startAfterSeconds)
      if (auto* start = gm->MissionPanel->GetComponent<PanelMission>()) start->clickStart();
  } else {
    missionShownAt_ = -1;
  }
  const bool ended = gm->endGameScript && gm->endGameScript->gameObject()->activeInHierarchy();
  if (!ended) {
    endShownAt_ = -1;
    return;
  }
  if (endShownAt_ < 0) endShownAt_ = now;
  if (endRun && now - endShownAt_ >= endAfterSeconds) {
    Debug::Log("autoplay: the battle ended (" + std::string(BadLogic::win ? "win" : "lose") + ")");
    Device::Quit("battle-ended");
  }
}

}  // namespace game
