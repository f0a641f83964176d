// TitleSkillEffect: one floating text. SetText puts the words on the label and on every other
// text under the object (the dark copies behind it that outline it); after 1 s of game time
// the text hides and its animation is rewound for the next use. It fades over the last
// fadeSeconds of that time, so the fade follows slow motion like the hide does. Deadlines
// rather than sequences, so a hit costs no allocation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace game {

class TitleSkillEffect : public engine::Component {
 public:
  engine::Handle<engine::Text> txtTitle;  // scene
  engine::Handle<engine::Animator> anim;  // scene
  float fadeSeconds = 0.25f;              // scene: game seconds of fading before the hide

  static constexpr float kShowSeconds = 1;  // game time

  void SetText(std::string_view text);
  bool hidePending() const { return hideAt_ >= 0; }
  // Hides it now, rewound for the next use as after its time.
  void HideNow();

  void Awake() override;
  void Update() override;

 private:
  void SetAlphaFactor(float factor);
  struct Label {
    engine::Handle<engine::Text> text;
    float alpha;
  };
  static constexpr size_t kReservedChars = 48;
  std::vector<Label> labels_;
  double hideAt_ = -1;
};

}  // namespace game
