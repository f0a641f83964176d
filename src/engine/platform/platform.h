// Platform: the one seam between the main loop and the machine (window, events, clock).
// The window backend runs on SDL2; the headless one needs nothing and runs as fast as it can.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app_identity.h"  // named by the entry point before it opens a platform

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  // Reads window and device events into Input; false once the user asked to quit.
  virtual bool PumpEvents() = 0;
  // Shows the rendered frame and paces frames (window: 60 per second).
  virtual void Present() = 0;
  // Real seconds since the previous call (headless: exactly 1/60).
  virtual float NextFrameSeconds() = 0;
  virtual bool headless() const = 0;
  // Waits one frame's pacing without presenting (a paused replay keeps the last picture).
  virtual void Wait() {}
};

std::unique_ptr<Platform> CreateHeadlessPlatform();
// nullptr with *error set when no window can be opened (no display).
std::unique_ptr<Platform> CreateWindowPlatform(std::string* error);

}  // namespace engine
