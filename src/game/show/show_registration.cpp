/*
 * Adds the show component types to the registry the caller passes, in one explicit list grouped by
 * the .cpp that declares each type's fields. It keeps no state of its own.
 */
#include "game/show/show_registration.h"

#include "engine/core/component_registry.h"

namespace game {

// Each type's fields are declared beside its class (ENGINE_COMPONENT in its .cpp).
void RegisterShowComponents(engine::ComponentRegistry& registry) {
  // camera_script.cpp
  ENGINE_ADD_COMPONENT(registry, CameraScript);
  // create_object_pooling.cpp
  ENGINE_ADD_COMPONENT(registry, CreateObjectPooling);
  ENGINE_ADD_COMPONENT(registry, HitControl);
  // effect_fade_camera.cpp
  ENGINE_ADD_COMPONENT(registry, EffectFadeCamera);
  // hit_effects.cpp
  ENGINE_ADD_COMPONENT(registry, HiAManScript);
  ENGINE_ADD_COMPONENT(registry, HitCircleManager);
  ENGINE_ADD_COMPONENT(registry, HitSmokeManager);
  // This type and the next are not declared in hit_effects.h, unlike the three hit-effect fronts
  // above.
  ENGINE_ADD_COMPONENT(registry, HitCircleBMan);
  ENGINE_ADD_COMPONENT(registry, HitBMan);
  // fighter_health_bars.cpp
  ENGINE_ADD_COMPONENT(registry, FighterHealthBars);
  // music_and_sound_man.cpp
  ENGINE_ADD_COMPONENT(registry, MusicAndSoundMan);
  // music_manager.cpp
  ENGINE_ADD_COMPONENT(registry, MusicManager);
  // old_tv_script.cpp
  ENGINE_ADD_COMPONENT(registry, OldTVScript);
  // slow_motion_script.cpp
  ENGINE_ADD_COMPONENT(registry, SlowMotionScript);
  // sound_manager.cpp
  ENGINE_ADD_COMPONENT(registry, SoundManager);
  // text_pool.cpp
  ENGINE_ADD_COMPONENT(registry, SkillTextManager);
  // Both text managers have separate headers but share text_pool.cpp, where their fields are
  // declared and their methods sit beside the pool code they both call.
  ENGINE_ADD_COMPONENT(registry, TextCoinManager);
  // title_skill_effect.cpp
  ENGINE_ADD_COMPONENT(registry, TitleSkillEffect);
  ENGINE_ADD_COMPONENT(registry, CountdownReadyEffect);
}

}  // namespace game
