// TitleSkillEffect: one floating text. SetText puts the words on the label (and on its
// optional shadow); after 1 s of game time the text hides and its animation is rewound for
// the next use. A deadline rather than a sequence, so a hit costs no allocation.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace game {

class TitleSkillEffect : public engine::Component {
 public:
  engine::Handle<engine::Text> txtTitle;   // scene
  engine::Handle<engine::Text> txtShadow;  // scene, optional: a darker copy behind the label
  engine::Handle<engine::Animator> anim;   // scene

  static constexpr float kShowSeconds = 1;  // game time

  void SetText(const std::string& text);
  bool hidePending() const { return hideAt_ >= 0; }

  void Update() override;

 private:
  double hideAt_ = -1;
};

}  // namespace game
