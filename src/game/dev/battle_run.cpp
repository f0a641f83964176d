/*
 * Supports runs that watch or play whole battles: it supplies report readings, times a fighter's
 * death and presses the buttons an autoplayed battle needs. PrepareBattleRun installs the two
 * helper components on objects that survive scene loads, so their counts and times carry over from
 * one battle to the next. Both components get fight events through channel subscriptions and poll
 * the session or the panels every frame. The readings pull from the session, the prefs and those
 * components when called, and give null where there is nothing to tell.
 */
#include "game/dev/battle_run.h"

#include <cctype>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/dev/dev_registration.h"
#include "game/flow/cpu_opponent.h"
#include "game/flow/end_game_script.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/game_launch.h"
#include "game/flow/gui_manager.h"
#include "game/flow/mission_manager.h"
#include "game/flow/solo_mode_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/state/level_number.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

namespace {

DataValue Report_result() {
  if (session().battle.win) return DataValue::String("win");
  if (session().battle.lose) return DataValue::String("lose");
  return DataValue::Null();
}

// The endless mode's count wins over the enemies manager's kills when both exist; with neither,
// the answer is 0.
DataValue Report_kills() {
  if (EndlessModeManager::Instance_) return DataValue::Int(EndlessModeManager::Instance_->count);
  return DataValue::Int(EnemiesManager::Instance ? EnemiesManager::Instance->kills : 0);
}

// The stars the current level holds (a level unlocked and never won has none).
DataValue Report_stars() {
  // Read from the saved prefs under the current mode and level, so this is the stored state of the
  // level, not the fight on screen.
  const int state =
      PlayerPrefs::GetInt(keys::LevelKey(session().campaign.nameMode, ParseLevelNumber(session().campaign.nameLevel)));
  return DataValue::Int(keys::StarsOfLevelState(state));
}

// False for an empty handle, and also for an active object under an inactive parent.
bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

// Adds functions rather than values: a field is worked out each time it is read, so it can be
// registered before any battle exists.
void AddBattleReportFields(std::vector<NamedReading>& fields) {
  fields.push_back({"result", Report_result});
  fields.push_back({"kills", Report_kills});
  fields.push_back({"coins", [] { return DataValue::Int(PlayerPrefs::GetInt(keys::Coin)); }});
  fields.push_back({"stars", Report_stars});
  fields.push_back({"mode", [] { return DataValue::String(session().campaign.nameMode); }});
  fields.push_back({"level", [] { return DataValue::Int(ParseLevelNumber(session().campaign.nameLevel)); }});
  // A two-player duel: who steered the second fighter and which player won (null while none has).
  fields.push_back({"duel", [] {
                      if (!session().twoPlayer()) return DataValue::Null();
                      DataValue o = DataValue::Object();
                      const DuelCpu cpu = session().duel.cpu;
                      o.Add("cpu", cpu == DuelCpu::None ? DataValue::Null() : DataValue::String(CpuOpponent::Key(cpu)));
                      // A winner of 0 means nobody has won yet and is reported as null.
                      o.Add("winner",
                            session().duel.winner ? DataValue::Int(session().duel.winner) : DataValue::Null());
                      o.Add("best_of", DataValue::Int(session().duel.bestOf));
                      DataValue score = DataValue::Array();
                      for (int s : session().duel.score) score.Push(DataValue::Int(s));
                      o.Add("score", std::move(score));
                      return o;
                    }});
  fields.push_back({"death_after_go", [] {
                      const FightClock* clock = FightClock::Instance.get();
                      if (!clock || clock->DeathAfterGo() < 0) return DataValue::Null();
                      return DataValue::Float(clock->DeathAfterGo());
                    }});
  // Null unless the run loops. Battles given up and duels count as ended but not as won, so ended
  // minus won is not the number of losses.
  fields.push_back({"autoplay_battles", [] {
                      const AutoplayFlow* flow = AutoplayFlow::Instance.get();
                      if (!flow || !flow->loop) return DataValue::Null();
                      DataValue o = DataValue::Object();
                      o.Add("ended", DataValue::Int(flow->battlesEnded));
                      o.Add("won", DataValue::Int(flow->battlesWon));
                      return o;
                    }});
}

// mode stays empty unless the scene name parses as a level, so it also decides whether the fight
// clock is installed. Any other scene leaves the campaign fields alone.
void PrepareBattleRun(const GameLaunch& launch) {
  // A level opened by name plays as that level until the level list launches it properly.
  std::string mode, level;
  if (LevelOfSceneName(launch.scene, mode, level)) {
    session().campaign.nameMode = mode;
    session().campaign.nameLevel = level;
  }
  if (launch.autoplay && !launch.online) AutoplayFlow::Install(launch.headless, launch.autoplayLoop);
  if (!mode.empty()) FightClock::Install();
}

FightClock* FightClock::Install() {
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("FightClock");
  world.DontDestroyOnLoad(go);
  return go->AddComponent<FightClock>();
}

// The subscription is bound to this object, so it is held in onDeath_ and dropped in OnDestroy.
void FightClock::Awake() {
  Instance = this;
  onDeath_ = EventChannel<FighterDied>::Subscribe<&FightClock::OnFighterDied>(0, this);
}

// Latches the first frame on which the controls are live; a negative goAt_ means not yet. Real
// time keeps slow motion from stretching the measure.
void FightClock::Update() {
  if (goAt_ < 0 && session().ui.isJS) goAt_ = Time::realtimeAsDouble();
}

void FightClock::OnDestroy() { onDeath_.reset(); }

// Keeps the first player death only; enemies and later deaths leave the time unchanged.
void FightClock::OnFighterDied(const FighterDied& e) {
  if (e.isPlayer && diedAt_ < 0) diedAt_ = Time::realtimeAsDouble();
}

// On false, mode and level are left untouched, which PrepareBattleRun relies on. For example,
// "ARENA_12" has its bar at 5 and 8 - 5 - 1 = 2 digits, giving "ARENA" and "12"; "ARENA_012" fails
// on the leading zero.
bool LevelOfSceneName(const std::string& scene, std::string& mode, std::string& level) {
  // MODE_N: letters, "_", 1 to 4 digits without a leading zero (no regex: names can be long).
  const size_t bar = scene.find('_');
  // The missing-bar test must come before the subtractions, and at least one character after the
  // bar makes the scene[bar + 1] read below valid.
  if (bar == 0 || bar == std::string::npos || scene.size() - bar - 1 < 1 || scene.size() - bar - 1 > 4) return false;
  for (size_t i = 0; i < bar; ++i)
    if (!std::isalpha(static_cast<unsigned char>(scene[i]))) return false;
  if (scene[bar + 1] == '0') return false;
  for (size_t i = bar + 1; i < scene.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return false;
  mode = scene.substr(0, bar);
  level = scene.substr(bar + 1);
  return true;
}

AutoplayFlow* AutoplayFlow::Install(bool endRun, bool loop) {
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("AutoplayFlow");
  world.DontDestroyOnLoad(go);
  auto* flow = go->AddComponent<AutoplayFlow>();
  // Looping wins over ending: a run asked for both keeps playing and does not quit after a battle.
  flow->endRun = endRun && !loop;
  flow->loop = loop;
  Instance = flow;
  return flow;
}

void AutoplayFlow::Awake() { onDamage_ = EventChannel<DamageDealt>::Subscribe<&AutoplayFlow::OnDamage>(0, this); }

void AutoplayFlow::OnDestroy() { onDamage_.reset(); }

// Damage restarts a quiet timer that is already running; it does not start one, as a negative
// value means no fight is being timed.
void AutoplayFlow::OnDamage(const DamageDealt&) {
  if (quietSince_ >= 0) quietSince_ = Time::realtimeAsDouble();
}

void AutoplayFlow::Update() {
  GUIManager* gm = GUIManager::Instance;
  const double now = Time::realtimeAsDouble();
  // A new battle scene (or none): its tutorial, mission panel and end panel are new too.
  const uint64_t battle = gm ? gm->GetInstanceID() : 0;
  // The manager's instance ID stands for the battle, 0 for none, so a reloaded level counts as a
  // new battle. This runs before the early return below, so leaving a battle clears the timers
  // too.
  if (battle != battle_) {
    battle_ = battle;
    missionShownAt_ = endShownAt_ = tutorialShownAt_ = quietSince_ = -1;
    tutorialClosed_ = false;
  }
  if (!gm) return;
  // The first-run tutorial goes with its Done button, as a player would close it. (Looked up
  // through the type index: a scene without one is not searched object by object every frame.)
  if (!Shown(gm->MissionPanel) && !tutorialClosed_) {
    if (auto* tutorial = FindObjectOfType<TutorialManager>()) {
      // The delay counts from the first frame the tutorial is seen.
      if (tutorialShownAt_ < 0) tutorialShownAt_ = now;
      if (now - tutorialShownAt_ >= startAfterSeconds) {
        tutorial->clickDone();
        tutorialClosed_ = true;
      }
    }
  }
  // The mission panel waits for its start button, as a player would press it.
  if (Shown(gm->MissionPanel)) {
    if (missionShownAt_ < 0) missionShownAt_ = now;
    if (now - missionShownAt_ >= startAfterSeconds)
      if (auto* start = gm->MissionPanel->GetComponent<PanelMission>()) start->clickStart();
  } else {
    // Forgetting the time makes a panel that is shown again wait the full delay.
    missionShownAt_ = -1;
  }
  const SoloModeManager* duel = SoloModeManager::Instance.get();
  const bool duelEnded = duel && Shown(duel->SoloModeEndgame);
  // A duel has its own end panel, so either panel can end the battle.
  const bool ended = duelEnded || (gm->endGameScript && gm->endGameScript->gameObject()->activeInHierarchy());
  if (!ended) {
    endShownAt_ = -1;
    // The fight runs from the mission panel's start (a duel has none) to the end panel.
    if (Shown(gm->MissionPanel)) quietSince_ = -1;
    else if (quietSince_ < 0) quietSince_ = now;
    // Duels are not given up, and pressedOn_ allows one press per battle while the old scene is
    // still up.
    if (loop && !duel && pressedOn_ != battle && now - quietSince_ >= giveUpAfterSeconds)
      GiveUp(*gm, now - quietSince_);
    return;
  }
  if (endShownAt_ < 0) endShownAt_ = now;
  if (loop && now - endShownAt_ >= endAfterSeconds && pressedOn_ != battle) PlayOn(*gm);
  // The end panel can stay up for further frames, so quitAsked_ keeps the log line and the quit
  // request to one.
  if (endRun && !quitAsked_ && now - endShownAt_ >= endAfterSeconds) {
    quitAsked_ = true;
    if (duelEnded) Debug::Log("autoplay: the duel ended (player " + std::to_string(session().duel.winner) + " won)");
    else Debug::Log("autoplay: the battle ended (" + std::string(session().battle.win ? "win" : "lose") + ")");
    Device::Quit("battle-ended");
  }
}

void AutoplayFlow::GiveUp(GUIManager& gm, double quietFor) {
  // Marked before the restart, so that Update does not press again for this battle.
  pressedOn_ = gm.GetInstanceID();
  ++battlesEnded;
  ++battlesGivenUp;
  Debug::Log("autoplay: battle " + std::to_string(battlesEnded) + " given up (nobody hurt for " +
             std::to_string(std::lround(quietFor)) + " s) in " + SceneManager::GetActiveScene().name + "; restart");
  gm.click_Restart();
}

// Once per end panel: a win goes on to the next level while one follows in the battles, anything
// else plays the same level again.
void AutoplayFlow::PlayOn(GUIManager& gm) {
  pressedOn_ = gm.GetInstanceID();
  ++battlesEnded;
  // A duel returns before the win count and the campaign logic, which apply to the other battles
  // only.
  if (SoloModeManager* duel = SoloModeManager::Instance.get(); duel && Shown(duel->SoloModeEndgame)) {
    Debug::Log("autoplay: duel " + std::to_string(battlesEnded) + " ended (player " +
               std::to_string(session().duel.winner) + " won); again");
    duel->click_Retry();
    return;
  }
  if (session().battle.win) ++battlesWon;
  // The campaign is over when endMode is set and the next mode is empty, the current one or
  // unknown. With endMode set in mode "A", a next mode of "A" means a restart, while an existing
  // "B" still allows going on.
  const std::string next = session().campaign.keyModeNext;
  const bool campaignOver =
      gm.endMode && (next.empty() || next == session().campaign.nameMode || !session().campaign.HasMode(next));
  // The button must be visible as well, so the bot only takes a step that the end panel offers.
  const bool nextLevel = session().battle.win && !session().endless() && !campaignOver && gm.endGameScript &&
                         Shown(gm.endGameScript->btnNextLevel);
  // Logged before the click, while the session and the active scene still describe the battle that
  // ended.
  Debug::Log("autoplay: battle " + std::to_string(battlesEnded) + " ended (" + (session().battle.win ? "win" : "lose") +
             ") in " + SceneManager::GetActiveScene().name + "; " + (nextLevel ? "next level" : "restart"));
  if (nextLevel) gm.click_NextLevel();
  else gm.click_Restart();
}

}  // namespace game
