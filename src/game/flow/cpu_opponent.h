// VS CPU: the two-player arenas with the second fighter steered by the computer. CpuOpponent
// sits in the arenas and, when the duel was chosen against the computer, hands the second
// fighter to the newcomer bot (EASY), the campaign's enemy steering (NORMAL) or a sharper copy
// of it (HARD: faster, closer in), and hides that player's stick. VersusCpuMenu is the menu's VS CPU choice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/state/session.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class StartManager;
class SteeringSource;

class CpuOpponent : public engine::Component {
 public:
  engine::Handle<engine::GameObject> fighter;                 // scene: the second fighter
  std::vector<engine::Handle<engine::GameObject>> humanOnly;  // scene: its player's stick
  engine::Handle<engine::Text> label;                         // scene: its player's name
  float normalRange = 4;                                      // scene: the campaign enemy's reach before backing off
  float hardRange = 3;                                        // scene
  float hardSpeed = 1.25f;                                    // scene: times the fighter's move speed
  float hardPower = 1.25f;                                    // scene: times its push

  // Before the fighters' Start: their movement takes the steering it is given.
  void Awake() override;
  // "EASY" / "NORMAL" / "HARD"; "" for a duel of two people.
  static const char* Name(DuelCpu cpu);
  // "easy" / "normal" / "hard"; "" for a duel of two people.
  static const char* Key(DuelCpu cpu);
  // EASY's steering: the newcomer bot lives in dev, above this floor, so dev's launch step
  // hands it in. Puts a steering on `fighter` and returns it.
  static inline SteeringSource* (*easySteering)(engine::GameObject& fighter) = nullptr;
};

class VersusCpuMenu : public engine::Component {
 public:
  engine::Handle<StartManager> start;                     // scene: the title's manager, which loads the arenas
  engine::Handle<engine::GameObject> panel;               // scene: the VS CPU choice
  engine::Handle<engine::GameObject> under;               // scene: the two-player panel it opens over
  std::vector<engine::Handle<engine::Text>> bestOfTexts;  // scene: the captions of the rounds choice

  void Awake() override;
  void Start() override;
  void Update() override;
  void open();
  void close();
  void sticksEasy() { Play(false, DuelCpu::Easy); }
  void sticksNormal() { Play(false, DuelCpu::Normal); }
  void sticksHard() { Play(false, DuelCpu::Hard); }
  void boxersEasy() { Play(true, DuelCpu::Easy); }
  void boxersNormal() { Play(true, DuelCpu::Normal); }
  void boxersHard() { Play(true, DuelCpu::Hard); }
  // Best of 1, 3, 5, 1, ... rounds for the next duels (two people's or against the computer).
  void cycleBestOf();

 private:
  void Play(bool boxers, DuelCpu cpu);
  void ShowBestOf();
  bool started_ = false;
};

}  // namespace game
