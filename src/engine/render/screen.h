// Screen: the size of what is drawn, in pixels. The window backend keeps it up to date; a
// headless run keeps the size it was given (1920x1080 unless set), which also sizes its
// off-screen pictures.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Window backend on resize; headless runs and tests to pick a size. Values below 1 become 1.
  static void SetSize(int width, int height);
  // Drawable pixels per window point (1 unless the window is high-DPI).
  static float dpiScale();
  static void SetDpiScale(float scale);
  // Full screen: asked by the game (an option) or by F11; the window backend applies a change
  // at its next events and keeps the state it really has. Off in headless runs.
  static bool fullScreen();
  static void SetFullScreen(bool on);
};

}  // namespace engine
