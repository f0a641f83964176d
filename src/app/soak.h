// Soak: a seeded random player for long headless runs (--soak FRAMES). Before each frame it may
// tap a clickable element of the screen, drag a joystick, press back, space or an arrow key, or
// load a random scene of the build list; after each frame it checks every invariant: positions
// finite, no error logged, and the checks the game registered. The first broken one ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace app {

class Soak {
 public:
  // A check of the game's state: "" while it holds, else what is wrong. Registered from a
  // static initialiser; the name is in the failure line.
  using Invariant = std::function<std::string()>;
  static bool AddInvariant(const std::string& name, Invariant check);
  // Every registered invariant, in registration order: "" or the first failure "name: what".
  static std::string CheckRegistered();

  explicit Soak(uint64_t seed);
  // Feeds this frame's input; call after the platform's events, before the world's frame.
  void Act(uint64_t frame);
  // False, with the reason in *why, when an invariant broke in the frame just run.
  bool Check(uint64_t frame, size_t errorsLogged, std::string* why);
  // "N clicks, N drags, N keys, N scene loads".
  std::string Summary() const;

 private:
  uint64_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  void Start(uint64_t frame);

  uint64_t state_;
  // The pointer's gesture in progress: pressed at from, moving to to, released at endFrame.
  bool pressing_ = false;
  engine::Vector2 from_, to_;
  uint64_t pressFrame_ = 0, endFrame_ = 0;
  struct HeldKey {
    engine::KeyCode key;
    uint64_t releaseFrame;
  };
  std::vector<HeldKey> held_;
  size_t errorsSeen_ = 0;
  int clicks_ = 0, drags_ = 0, keys_ = 0, scenes_ = 0;
};

}  // namespace app
