/*
 * Sets the blade sound's mute once in Start, from the SOUND preference, so a later change of that
 * preference does not reach this blade.
 */
#include "game/fight/saw_blade_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/prefs/player_prefs.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SawBladeScript, ENGINE_FIELD(SawBladeScript, ads));

void SawBladeScript::Start() {
  if (ads) ads->mute = PlayerPrefs::GetInt("SOUND") != 1;
}

void SawBladeScript::OnCollisionEnter2D(const Collision2D&) {
  if (ads && ads->clip && !ads->isPlaying()) ads->Play();
}

}  // namespace game
