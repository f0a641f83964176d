// The sandbox: an open arena with no match, where a finger or the mouse drags fighters by their
// limbs (a TargetJoint2D on the limb under the pointer) and a tool bar drops fighters of either
// side, each weapon, spikes and saw blades, or removes them. Everything dropped is a copy of the
// battles' own prefabs, so it fights by the battles' rules. T (or SLOW) slows time, P or Pause
// (or PAUSE) stops it, CLEAR takes everything away.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class GameObject;
class TargetJoint2D;
class Text;
}  // namespace engine

namespace game {

class SandboxManager : public engine::Component {
 public:
  static inline engine::Handle<SandboxManager> instance;

  engine::Vector2 dropMin{-20, 2}, dropMax{20, 6};               // scene: where things are dropped
  float floorY = -13;                                            // scene: spikes sit on it
  int maxThings = 40;                                            // scene: drops beyond it are refused
  float slowScale = 0.25f;                                       // scene
  engine::Handle<engine::Text> txtInfo;                          // scene: counts, or why a drop was refused
  engine::Handle<engine::GameObject> slowOn, pauseOn, removeOn;  // scene: lit while on
  std::string menuScene = "Menu";                                // scene
  std::vector<engine::Handle<engine::GameObject>> present;       // scene: what the arena starts with

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // What the tool bar's buttons do (SandboxTool): "fighter" + prefab, "weapon" + prefab,
  // "spikes", "saw", and the switches.
  bool Drop(const std::string& what, const std::string& prefab);
  void toggleRemove();
  void toggleSlow();
  void togglePause();
  void clear();
  void backToMenu();

  int things() const { return static_cast<int>(things_.size()); }
  bool paused() const { return paused_; }
  bool slow() const { return slow_; }
  bool removing() const { return removing_; }
  // The pointer in the world pressed, held and let go (the frame's pointer, or a test's).
  void PointerDown(engine::Vector2 world);
  void PointerDrag(engine::Vector2 world);
  void PointerUp();
  bool dragging() const { return static_cast<bool>(grab_); }

 private:
  void ApplyTime();
  void Show();
  engine::GameObject* ThingOf(engine::GameObject* go) const;
  std::vector<engine::Handle<engine::GameObject>> things_;
  engine::Handle<engine::TargetJoint2D> grab_;
  bool paused_ = false, slow_ = false, removing_ = false;
  bool pointerWasDown_ = false;
};

// One button of the sandbox's tool bar.
class SandboxTool : public engine::Component {
 public:
  std::string action;  // scene: "fighter", "weapon", "spikes", "saw", "remove", "slow", "pause", "clear", "menu"
  std::string prefab;  // scene: for fighters and weapons
  engine::Handle<engine::Button> btn;  // scene

  void Start() override;
  void Use();
};

}  // namespace game
