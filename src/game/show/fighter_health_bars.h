// FighterHealthBars: a small bar over each living fighter showing the health it has left, so a
// newcomer sees who is winning the exchange. Off in Options ("HEALTHBARS", on when unset). The
// bars are made once (a pool) and placed after the fighters have moved each frame; the fighters
// come from the type index, not a scan of the scene. A bar never rises into the HUD band at the
// top of the view.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/show/text_pool.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class HealthScript;

class FighterHealthBars : public engine::Component {
 public:
  static constexpr int kMaxBars = 16;
  static constexpr float kWidth = 2.4f;   // metres
  static constexpr float kHeight = 0.3f;  // metres
  static constexpr float kEdge = 0.12f;   // the dark back's margin around the fill, both sides
  static constexpr float kAbove = 3.4f;   // metres from the main body, toward the middle line

  int poolSize = kMaxBars;                                   // scene
  static inline engine::Handle<FighterHealthBars> Instance;  // the battle's bars, for the text layout

  // The bars shown this frame, as boxes the floating texts keep clear of.
  const std::vector<text_pool::Box>& Boxes() const { return boxes_; }

  // Whether the player wants them (the Options switch; on when never set).
  static bool Wanted();

  void Start() override;
  void LateUpdate() override;

  // For tests: the bar shown for a fighter this frame, or null.
  engine::GameObject* BarOf(const HealthScript* fighter) const;
  // Its fill's share of the full width (0..1).
  static float FillOf(engine::GameObject* bar);

 private:
  struct Bar {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Transform> fill;
    engine::Handle<engine::SpriteRenderer> fillLook;  // kept: looked up every frame before
    const HealthScript* shows = nullptr;
  };
  std::vector<Bar> bars_;
  std::vector<HealthScript*> fighters_;  // reused every frame
  std::vector<text_pool::Box> boxes_;    // reused every frame
};

}  // namespace game
