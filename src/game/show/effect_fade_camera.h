// EffectFadeCamera: the menu camera's slide. PlayEffect slides the camera towards one of two
// preset points by `duration` per frame and puts it back at From when it arrives.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
}

namespace game {

class EffectFadeCamera : public engine::Component {
 public:
  static inline engine::Handle<EffectFadeCamera> Instance;

  engine::Handle<engine::Camera> camMain;
  engine::Vector3 From;             // scene
  std::vector<engine::Vector3> To;  // scene: two destinations
  float duration = 0.5f;            // scene: distance per frame
  bool playEffect = false;
  engine::Vector3 target;

  static constexpr float kArrived = 0.1f;

  // Slides towards entry index of To; retargets a running slide. An index outside To is
  // logged and ignored.
  void PlayEffect(int index);

  void Start() override;
  void Update() override;
};

}  // namespace game
