// StartManager: the menu scene's controller. Writes the first-run defaults, opens the title or
// (back from a battle) the level list, and switches between the menu's panels.
// Init clears the "controls live" flag; DontDestroyOnLoadScript keeps its object across loads.
#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class FadeScript;

class StartManager : public engine::Component {
 public:
  static inline engine::Handle<StartManager> Instance;

  engine::Handle<engine::GameObject> GUIStart, GUISelectMode, GUISelect, GUIContinue, GUIComingSoon, GUIExit,
      GUIOptions, GUIBoosters, GUIMultiplayer;
  engine::Handle<FadeScript> fade;
  bool loadLevel = false;          // "ToLevel" was 1 when the menu was created
  bool firstTimePlayGame = false;  // this run wrote the first-run defaults

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Writes the first-run batch when "FirstTimePlayGame" is not 1, with one flush; true when it did.
  static bool WriteFirstRunDefaults();
  // Sums the stars of every level of the catalogue into the stored total.
  static void RecountStars();

  void one_player();
  void click_Back_Continue();
  void activeSelectMode();
  void modeMan_back();
  void activeLevelManager();
  void levelMan_clickBack() { activeSelectMode(); }
  void click_EndlessMode();
  // False (the coming-soon dialog shown) when the scene is not in the build list.
  bool OfferArena(const char* scene);
  void click_2Player();
  void click_2PlayerBoxer();
  void click_Sandbox();
  void click_Multiplayer();
  void click_Back_Multiplayer();
  void click_Exit();
  void click_Yes_Exit();
  void click_No_Exit();
  void click_Options();
  void click_Back_Options();
  void click_Boosters();
  void clik_Back_Boosters();
  void click_ComingSoon();
  void click_Back_ComingSoon();
  void offAll();
  void fade_LoadIn(float seconds);
  void fade_LoadOut(float seconds);
  void OnGame();
  // Escape or the pad's B: one step back along the panel chain.
  void GoBack();
  // The back key's step; false on the title, where the exit flow answers it.
  bool StepBack();

 private:
  void Show(engine::GameObject* panel, bool shown);
  void Slide(int point);
  engine::Coroutine LoadArena(const char* scene);
};

class Init : public engine::Component {
 public:
  void Start() override;
};

class DontDestroyOnLoadScript : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
