// SoloModeManager and Multiplayer: the two-player modes. SoloModeManager sits in the
// two-player arenas and owns their pause panel and end panel (the level flow hands it its
// pause and end-of-game events); Multiplayer is the menu's two-player panel controller that
// opens the choices and loads an arena.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GUIManager;

class SoloModeManager : public engine::Component {
 public:
  static inline engine::Handle<SoloModeManager> Instance;
  engine::Handle<GUIManager> guiMan;                     // scene; else the level flow's Instance
  engine::Handle<engine::GameObject> SoloModeEndgame;    // scene: end-of-game panel
  engine::Handle<engine::GameObject> SoloModePauseGame;  // scene: pause panel
  engine::Handle<engine::Text> txtTitle;                 // scene: the end panel's title

  virtual void clickPause();
  void click_Resume();
  // The battle ended; `numberPlayer` is the winner ("1" or "2").
  virtual void _OnEndGame(const std::string& numberPlayer);
  void click_Retry();
  void click_Reset();
  void click_Menu();

  void Start() override;

 private:
  GUIManager* flow() const;
};

class Multiplayer : public engine::Component {
 public:
  static inline engine::Handle<Multiplayer> Instance;
  static constexpr float kLoadDelaySeconds = 0.5f;    // real time, after the music stops
  engine::Handle<engine::GameObject> GUIMultiplayer;  // scene: the two-player panel
  engine::Handle<engine::GameObject> GUIVersus;       // scene: the mode choice
  engine::Handle<engine::GameObject> panelBlock;      // scene: the blocker while a scene loads

  void clickMultiplayer();
  void back_multiplayer();
  virtual void clickVersus();
  void back_versus();
  void click_classic();
  void click_Boxer();

  void Start() override;

 private:
  void loadArena(const char* scene);
  engine::Coroutine loadAfterDelay(std::string scene);
  bool loading_ = false;
};

}  // namespace game
