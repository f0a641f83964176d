// CountdownReadyEffect: the battle HUD's big animated label for the start countdown
// ("3", "2", "1", "GO!") and the end banners. Its animator should run in real time: the
// countdown plays while the battle is frozen.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace game {

class CountdownReadyEffect : public engine::Component {
 public:
  engine::Handle<engine::Text> txtNumber;  // scene
  engine::Handle<engine::Animator> anim;   // scene

  // Shows text and replays the animation from its beginning.
  void setText(const std::string& text);

  void Start() override;
};

}  // namespace game
