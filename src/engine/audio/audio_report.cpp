/*
 * Builds the audio list by asking each source registered with the current world's AudioSystem what
 * it sounds now, and skipping silent ones.
 */
#include "engine/audio/audio_report.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

DataValue AudioReport() {
  DataValue list = DataValue::Array();
  World* world = World::CurrentOrNull();
  const AudioSystem* system = world ? world->GetSystem<AudioSystem>() : nullptr;
  // Without a world or an audio system the report is an empty array, not null.
  if (!system) return list;
  for (const AudioSource* source : system->sources()) {
    AudioSource::Sounding now;
    if (!source->sounding(now)) continue;
    DataValue o = DataValue::Object();
    o.Add("object", DataValue::String(source->gameObject()->name));
    o.Add("clip", now.clip ? DataValue::String(now.clip->fileName()) : DataValue::Null());
    o.Add("loop", DataValue::Bool(now.loop));
    o.Add("paused", DataValue::Bool(now.paused));
    o.Add("muted", DataValue::Bool(source->mute));
    // The source's own volume, before mute, mixVolume and the listener; a non-finite value is
    // written as 0.
    o.Add("volume", DataValue::Float32(std::isfinite(source->volume) ? std::clamp(source->volume, 0.f, 1.f) : 0.f));
    list.Push(std::move(o));
  }
  return list;
}

}  // namespace engine
