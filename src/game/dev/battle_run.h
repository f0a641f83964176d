// What a headless or automated run needs from a battle: the level a --scene name stands for,
// the report's battle fields, and under --autoplay a player who presses the mission panel's
// start button and, headless, ends the run a few seconds after the end panel appears.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/fight/fight_events.h"

namespace game {

class GUIManager;

// "Classic_3" -> mode "Classic", level "3"; false for a name that is not a level's.
bool LevelOfSceneName(const std::string& scene, std::string& mode, std::string& level);

// Under --autoplay: closes the first-run tutorial, starts the battle from the mission panel and ends a headless run
// once the end panel has been up for endAfterSeconds of real time (exit "battle-ended"). Under
// --autoplay-loop it presses a button of the end panel instead and plays on: Next after a win,
// Restart after a loss or when Next would leave the battles (after the campaign's last level).
// A looping battle in which nobody is hurt for giveUpAfterSeconds (the bot and its enemies can
// end up standing off for good) is restarted, as a player would from the pause menu.
class AutoplayFlow : public engine::Component {
 public:
  static inline engine::Handle<AutoplayFlow> Instance;
  float startAfterSeconds = 1.0f;
  float endAfterSeconds = 3.0f;
  float giveUpAfterSeconds = 60.0f;  // real seconds of fight without damage dealt
  bool endRun = false;               // headless runs end by themselves
  bool loop = false;                 // press Next or Restart at the end panel (wins endRun)
  int battlesEnded = 0;              // given-up ones included
  int battlesWon = 0;
  int battlesGivenUp = 0;

  static AutoplayFlow* Install(bool endRun, bool loop = false);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnDamage(const DamageDealt& e);

 private:
  void PlayOn(GUIManager& gm);
  void GiveUp(GUIManager& gm, double quietFor);
  EventSubscription onDamage_;
  double quietSince_ = -1;  // the last damage dealt, or the fight's start
  uint64_t battle_ = 0;     // the GUIManager of the scene (instance id)
  uint64_t pressedOn_ = 0;  // the GUIManager whose end panel was answered
  double missionShownAt_ = -1;
  double endShownAt_ = -1;
  bool quitAsked_ = false;  // the run's end is told and asked for once
  double tutorialShownAt_ = -1;
  bool tutorialClosed_ = false;
};

// Every battle run: when the fight started (GO, the stick frees) and when the player's fighter
// first died, in real seconds, for the report's "death_after_go" (balance runs check that
// nothing kills in the opening seconds).
class FightClock : public engine::Component {
 public:
  static inline engine::Handle<FightClock> Instance;
  static FightClock* Install();
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnFighterDied(const FighterDied& e);
  // Real seconds from GO to the player's death; negative while it has not happened.
  double DeathAfterGo() const { return goAt_ >= 0 && diedAt_ >= 0 ? diedAt_ - goAt_ : -1; }

 private:
  EventSubscription onDeath_;
  double goAt_ = -1;
  double diedAt_ = -1;
};

}  // namespace game
