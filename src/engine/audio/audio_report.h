// The "audio" field of the run report and the timeline: every source of the current world that
// sounds now (a paused one too), in the order the sources were enabled:
//   [{"object": "MusicBg", "clip": "music_a.ogg", "loop": true, "paused": false, "muted": false,
//     "volume": 0.55}]
// Headless the sources keep the same timeline, so the list is the same with or without a device.
// Built only when a report or a timeline line asks for it.
#pragma once

#include "engine/data/data_value.h"

namespace engine {

DataValue AudioReport();

}  // namespace engine
