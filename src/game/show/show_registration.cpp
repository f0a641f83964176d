#include "game/show/show_registration.h"

#include "engine/core/component_registry.h"

namespace game {

// Each type's fields are declared beside its class (RAGBRAWL_COMPONENT in its .cpp).
void RegisterShowComponents(engine::ComponentRegistry& registry) {
  // camera_script.cpp
  RAGBRAWL_ADD_COMPONENT(registry, CameraScript);
  // create_object_pooling.cpp
  RAGBRAWL_ADD_COMPONENT(registry, CreateObjectPooling);
  RAGBRAWL_ADD_COMPONENT(registry, HitControl);
  // effect_fade_camera.cpp
  RAGBRAWL_ADD_COMPONENT(registry, EffectFadeCamera);
  // hit_effects.cpp
  RAGBRAWL_ADD_COMPONENT(registry, HiAManScript);
  RAGBRAWL_ADD_COMPONENT(registry, HitCircleManager);
  RAGBRAWL_ADD_COMPONENT(registry, HitSmokeManager);
  RAGBRAWL_ADD_COMPONENT(registry, HitCircleBMan);
  RAGBRAWL_ADD_COMPONENT(registry, HitBMan);
  // music_and_sound_man.cpp
  RAGBRAWL_ADD_COMPONENT(registry, MusicAndSoundMan);
  // music_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, MusicManager);
  // old_tv_script.cpp
  RAGBRAWL_ADD_COMPONENT(registry, OldTVScript);
  // slow_motion_script.cpp
  RAGBRAWL_ADD_COMPONENT(registry, SlowMotionScript);
  // sound_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, SoundManager);
  // text_pool.cpp
  RAGBRAWL_ADD_COMPONENT(registry, SkillTextManager);
  RAGBRAWL_ADD_COMPONENT(registry, TextCoinManager);
  // title_skill_effect.cpp
  RAGBRAWL_ADD_COMPONENT(registry, TitleSkillEffect);
  RAGBRAWL_ADD_COMPONENT(registry, CountdownReadyEffect);
}

}  // namespace game
