/*
 * Plays the game at random from a seed and checks after each frame that nothing broke. Act runs
 * before the frame: it releases keys that are due, carries on a pointer gesture in progress, or
 * sometimes lets Start pick a new action. Check runs after the frame and stops at the first
 * problem. The draws come from a private generator, so the same seed and the same game state lead
 * to the same actions.
 */
#include "app/soak.h"

#include <cmath>
#include <utility>

#include "engine/automation/screen_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace app {

using namespace engine;

namespace {

std::vector<std::pair<std::string, Soak::Invariant>>& Invariants() {
  static std::vector<std::pair<std::string, Soak::Invariant>> list;
  return list;
}

// The first object under this transform (itself included) whose position is not finite.
const GameObject* NotFinite(const Transform* t) {
  // The object is tested before its children, so the topmost bad object on a branch is the one
  // named.
  const Vector3 p = t->position();
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return t->gameObject();
  for (const Transform* child : t->children())
    if (const GameObject* bad = NotFinite(child)) return bad;
  return nullptr;
}

constexpr KeyCode kKeys[] = {KeyCode::Escape, KeyCode::Back, KeyCode::Space, KeyCode::Left,
                             KeyCode::Right,  KeyCode::Up,   KeyCode::Down,  KeyCode::Return};
// Start picks from these with Below(4), so a name added here also needs that number raised.
constexpr const char* kAxes[] = {"Horizontal", "Vertical", "Horizontal2", "Vertical2"};

}  // namespace

// Names are not compared, so two checks under one name both run. The constant true lets a static
// variable be initialised with the call.
bool Soak::AddInvariant(const std::string& name, Invariant check) {
  Invariants().emplace_back(name, std::move(check));
  return true;
}

std::string Soak::CheckRegistered() {
  for (const auto& [name, check] : Invariants())
    if (std::string what = check(); !what.empty()) return name + ": " + what;
  return "";
}

namespace {
// Each xor-shift can be undone and both factors are odd, so different inputs give different
// outputs; 0 stays 0.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// Mixed first: neighbouring seeds would otherwise give the same stream one draw apart.
Soak::Soak(uint64_t seed) : state_(Mix(seed ^ 0x2545F4914F6CDD1Dull)) {}

uint64_t Soak::Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }  // splitmix64: the game's draws stay the game's

// Call it once a frame with a rising frame number: releases and drag positions are worked out from
// it.
void Soak::Act(uint64_t frame) {
  for (size_t i = 0; i < held_.size();)
    if (held_[i].releaseFrame <= frame) {
      Input::SetKey(held_[i].key, false);
      // The last key fills the gap and i stays put, so the moved key is examined next.
      held_[i] = held_.back();
      held_.pop_back();
    } else {
      ++i;
    }
  if (pressing_) {
    // A drag pressed at frame 100 and ending at 140 is a quarter of the way at frame 110. The test
    // keeps a gesture of no length from dividing by zero.
    const float t = endFrame_ > pressFrame_ ? float(frame - pressFrame_) / float(endFrame_ - pressFrame_) : 1.0f;
    const Vector2 at{from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t};
    // The end frame sends the pointer at its target with the button up, so the release happens
    // there.
    pressing_ = frame < endFrame_;
    Input::SetPointer(at, pressing_);
    return;
  }
  // With no gesture running, about one frame in eight starts an action. Held keys don't block
  // this, so keys and drags can overlap.
  if (Below(8) == 0) Start(frame);
}

// One roll of 0 to 99 picks the action: 2 in 100 load a scene, 53 use the pointer, 20 push an axis
// and 25 press a key.
void Soak::Start(uint64_t frame) {
  const int roll = Below(100);
  if (roll < 2) {  // a scene of the build list, now and then
    const int count = SceneManager::sceneCountInBuildSettings();
    // Below divides by its argument, so an empty build list must be ruled out first. Only loads
    // that LoadScene accepts are counted.
    if (count > 0 && SceneManager::LoadScene(Below(count))) ++scenes_;
    return;
  }
  if (roll < 55) {  // the pointer: a tap on a clickable element, or a joystick's drag
    std::vector<ScreenElement> targets;
    for (ScreenElement& e : ScreenProbe::Elements())
      if (e.clickable) targets.push_back(std::move(e));
    if (targets.empty()) return;
    const ScreenElement& e = targets[static_cast<size_t>(Below(static_cast<int>(targets.size())))];
    from_ = {e.rect.x + e.rect.width / 2, e.rect.y + e.rect.height / 2};
    pressFrame_ = frame;
    pressing_ = true;
    if (e.kind == "joystick" || e.kind == "slider") {
      const float reach = std::max(e.rect.width, e.rect.height);
      // Below(201) gives 0 to 200, which becomes -1 to 1. For an element 120 wide and 80 high the
      // reach is 120, so a draw of 150 moves that coordinate by 60.
      to_ = {from_.x + (float(Below(201)) / 100.0f - 1.0f) * reach,
             from_.y + (float(Below(201)) / 100.0f - 1.0f) * reach};
      endFrame_ = frame + 10 + static_cast<uint64_t>(Below(80));
      ++drags_;
    } else {
      to_ = from_;
      endFrame_ = frame + 1;
      ++clicks_;
    }
    Input::SetPointer(from_, true);
    return;
  }
  if (roll < 75) {  // an axis pushed as a stick would
    // No release is queued as for a key; only a later roll for the same axis sends a new value.
    Input::SetAxisSource(kAxes[Below(4)], "soak", float(Below(201)) / 100.0f - 1.0f);
    return;
  }
  const KeyCode key = kKeys[Below(static_cast<int>(std::size(kKeys)))];
  Input::SetKey(key, true);
  held_.push_back({key, frame + 1 + static_cast<uint64_t>(Below(30))});
  ++keys_;
}

bool Soak::Check(uint64_t frame, size_t errorsLogged, std::string* why) {
  const Scene scene = SceneManager::GetActiveScene();
  const std::string at = "frame " + std::to_string(frame) + " (" + (scene.IsValid() ? scene.name : "no scene") + "): ";
  // errorsLogged is a running total. Storing it means an error is reported once, even if the
  // caller carries on.
  if (errorsLogged > errorsSeen_) {
    errorsSeen_ = errorsLogged;
    *why = at + "an error was logged";
    return false;
  }
  if (World* world = World::CurrentOrNull())
    for (const GameObject* root : world->RootObjects())
      if (const GameObject* bad = NotFinite(root->transform())) {
        *why = at + "the position of " + ObjectPath(bad) + " is not a number";
        return false;
      }
  if (std::string broken = CheckRegistered(); !broken.empty()) {
    *why = at + broken;
    return false;
  }
  return true;
}

std::string Soak::Summary() const {
  return std::to_string(clicks_) + " clicks, " + std::to_string(drags_) + " drags, " + std::to_string(keys_) +
         " keys, " + std::to_string(scenes_) + " scene loads";
}

}  // namespace app
