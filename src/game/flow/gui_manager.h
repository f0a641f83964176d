// GUIManager: the level flow controller of a battle scene. It freezes time and opens the
// battle (mission panel, tutorial or straight countdown), records it as the one to continue,
// pauses and resumes, runs the lose and win flows with their adverts, unlocks levels and
// modes, and loads the next scene (restart, next level, level list, main menu).
// EndGameScript (the end panel), PauseGameScript (the pause panel) and Resur (the revive)
// are its companions.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/fight/event_channel.h"
#include "game/state/session.h"

namespace engine {
class GameObject;
class Transform;
class Text;
}  // namespace engine

namespace game {

class EndGameScript;
class PauseGameScript;
class FadeScript;
struct PlayerLost;

class GUIManager : public engine::Component {
 public:
  static inline engine::Handle<GUIManager> Instance;
  // What the battle's flow is doing: "opening", "countdown", "running", "paused", "won",
  // "lost", or "" outside a battle (the report and the timeline show it).
  static std::string FlowState();
  engine::Handle<engine::GameObject> coinText, rewards, doubleC;  // scene: hidden on a loss
  engine::Handle<engine::GameObject> resur;                       // scene: the revive offer
  engine::Handle<EndGameScript> endGameScript;                    // scene
  engine::Handle<PauseGameScript> pauseGameScript;                // scene
  engine::Handle<engine::GameObject> MissionPanel;                // scene
  engine::Handle<FadeScript> fadeScript;                          // scene; else the first in children
  // The scene's battle kind; on waking the flow writes it to session().mode, which the rest of
  // the game reads.
  bool modeBoxer = false;      // scene: boxing arena
  bool EndlessMode = false;    // scene: the endless arena
  bool TwoPlayerSolo = false;  // scene: two players on one device
  engine::Handle<engine::Transform> cam;
  bool endMode = false;  // this level is the last of its mode
  bool joystickIsLeft = false;
  engine::Handle<engine::GameObject> btnJoyLeft, btnJoyRight;  // scene: the layout switches
  bool NeverShowAgain = false;

  GUIManager();
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Start() override;
  // Escape, the back key and the gamepad's Start pause a running battle and resume it from
  // the pause panel, as its buttons do.
  void Update() override;

  void SkipMission();
  void offReady();
  void createTutorial();
  void click_Pause();
  void click_UnPause();
  virtual void OnLose();
  virtual void OnCompleted();
  void click_Restart();
  void click_NextLevel();
  void click_ToLevels();
  void ToMainMenu();
  void revivePlayer();
  void changeJoyToLeft();
  void changeJoyToRight();
  void setInfoJoy();
  void delayLoad_ToLevel2();

  // The battle kind the scene flags name.
  BattleMode SceneMode() const;

 private:
  void MoveToCamera();
  bool PausePanelShown() const;
  // The next level's key goes from locked to unlocked after a win of a level that is not the
  // mode's last.
  void UnlockNextLevel() const;
  engine::Coroutine fadeInOpening();
  engine::Coroutine replaySequence();
  engine::Coroutine afterWinUnlock();
  engine::Coroutine toLevelList();
  engine::Coroutine nextLevel();
  engine::Coroutine toMainMenu();
  // The Instance ends the battle the fight's player lost.
  void OnPlayerLost(const PlayerLost& loss);
  EventSubscription onLost_;
};

}  // namespace game
