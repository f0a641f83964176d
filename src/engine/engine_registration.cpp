#include "engine/engine_registration.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void RegisterAudioLoaders();   // audio/audio_clip_loader.cpp
void RegisterRenderLoaders();  // render/resource_loaders.cpp

void RegisterComponents(ComponentRegistry& registry) {
  RAGBRAWL_ADD_COMPONENT(registry, AudioSource);
  RAGBRAWL_ADD_COMPONENT(registry, ClickProbe);

  BoxCollider2D::Declare(registry);
  CircleCollider2D::Declare(registry);
  FixedJoint2D::Declare(registry);
  HingeJoint2D::Declare(registry);
  Rigidbody2D::Declare(registry);

  RAGBRAWL_ADD_COMPONENT(registry, Animator);
  RAGBRAWL_ADD_COMPONENT(registry, Camera);
  RAGBRAWL_ADD_COMPONENT(registry, ParticleSystem);
  RAGBRAWL_ADD_COMPONENT(registry, ScreenshotRecorder);
  RAGBRAWL_ADD_COMPONENT(registry, SpriteRenderer);

  RAGBRAWL_ADD_COMPONENT(registry, Button);
  RAGBRAWL_ADD_COMPONENT(registry, Canvas);
  RAGBRAWL_ADD_COMPONENT(registry, Image);
  RAGBRAWL_ADD_COMPONENT(registry, Joystick);
  RAGBRAWL_ADD_COMPONENT(registry, RectTransform);
  RAGBRAWL_ADD_COMPONENT(registry, Slider);
  RAGBRAWL_ADD_COMPONENT(registry, Text);
  RAGBRAWL_ADD_COMPONENT(registry, Toggle);
  RAGBRAWL_ADD_COMPONENT(registry, TweenAlpha);
}

void RegisterResourceLoaders() {
  RegisterRenderLoaders();
  RegisterAudioLoaders();
}

}  // namespace engine
