/*
 * Passes the given registry to the declarations of the engine's component types, then runs the two
 * loader registrations, which take no registry argument. RegisterEngine is the single way in; the
 * component step is local to this code.
 */
#include "engine/engine_registration.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/target_joint2d.h"

namespace engine {

// Declared by hand here, so the signatures must stay in step with the definitions, or the link
// fails.
void RegisterAudioLoaders();   // audio/audio_clip_loader.cpp
void RegisterRenderLoaders();  // render/resource_loaders.cpp

// Static, not in an unnamed namespace: ENGINE_ADD_COMPONENT declares each DeclareX in the
// namespace around it, which must be engine's own.
static void RegisterComponents(ComponentRegistry& registry) {
  // The macro declares the DeclareX function it calls.
  ENGINE_ADD_COMPONENT(registry, AudioSource);
  ENGINE_ADD_COMPONENT(registry, ClickProbe);

  // These types are declared through a static member of the class, so each one's full header has
  // to be included above.
  BoxCollider2D::Declare(registry);
  CircleCollider2D::Declare(registry);
  FixedJoint2D::Declare(registry);
  HingeJoint2D::Declare(registry);
  TargetJoint2D::Declare(registry);
  Rigidbody2D::Declare(registry);

  ENGINE_ADD_COMPONENT(registry, Animator);
  ENGINE_ADD_COMPONENT(registry, Camera);
  ENGINE_ADD_COMPONENT(registry, ParticleSystem);
  ENGINE_ADD_COMPONENT(registry, ScreenshotRecorder);
  ENGINE_ADD_COMPONENT(registry, SpriteRenderer);

  ENGINE_ADD_COMPONENT(registry, Button);
  ENGINE_ADD_COMPONENT(registry, Canvas);
  ENGINE_ADD_COMPONENT(registry, Image);
  ENGINE_ADD_COMPONENT(registry, Joystick);
  ENGINE_ADD_COMPONENT(registry, RectTransform);
  ENGINE_ADD_COMPONENT(registry, Slider);
  ENGINE_ADD_COMPONENT(registry, Text);
  ENGINE_ADD_COMPONENT(registry, Toggle);
  ENGINE_ADD_COMPONENT(registry, TweenAlpha);
}

void RegisterEngine(ComponentRegistry& registry) {
  RegisterComponents(registry);
  RegisterRenderLoaders();
  RegisterAudioLoaders();
}

}  // namespace engine
