// The SDL2 window backend's options, and synthetic events for tests of the window path.
// CreateWindowPlatform(std::string*) in platform.h opens a window with the defaults.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app_identity.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/platform/platform.h"

namespace engine {

struct WindowOptions {
  std::string title = GetAppIdentity().name;
  int width = 1280, height = 720;  // window points
  bool vsync = true;
  // Frames per second Present() paces to; 0 presents as fast as possible (benchmarks).
  int paceFps = 60;
  bool fullscreen = false;
};

// nullptr with *error set (one line, naming --headless) when no window can be opened.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string* error);

// Whether a window platform is open now.
bool WindowIsOpen();
// The video driver of the open window ("x11", "wayland", "offscreen", ...), or "".
std::string WindowVideoDriver();

// Queues events as the system would deliver them to the open window; PumpEvents reads them.
// Positions are in window points. Ignored when no window is open.
namespace window_events {
void MouseButton(Vector2 position, bool pressed);
void MouseMotion(Vector2 position, bool buttonHeld);
// fingerId >= 0.
void Finger(int64_t fingerId, Vector2 position, PointerPhase phase);
void Key(KeyCode key, bool pressed);
// The window gaining or losing the keyboard focus.
void Focus(bool focused);
void Quit();
}  // namespace window_events

}  // namespace engine
