// Device: services of the machine the game runs on — vibration, identity, quitting and opening
// web addresses in the system browser.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Device {
 public:
  // A short rumble on the first gamepad; without one, the log line "vibrate".
  static void Vibrate(int milliseconds = 200);

  // Asks the main loop to stop at the end of the frame (it checks quitRequested).
  static void Quit();
  // The same, with the reason a run report gives as its "exit" ("battle-ended").
  static void Quit(const std::string& reason);
  static bool quitRequested();
  static const std::string& quitReason();  // "quit" unless a reason was given
  static void ClearQuitRequest();

  // Opens an http or https address in the system browser (xdg-open, started without a shell).
  // Anything else is refused with a log line; false then or when no browser could be started.
  static bool OpenURL(const std::string& url);
  // http:// or https:// (any case), a host, and no spaces or control characters.
  static bool IsWebAddress(const std::string& url);
  // Replaces what opens a checked address (tests, headless runs); empty restores xdg-open.
  using UrlLauncher = std::function<bool(const std::string& url)>;
  static void SetUrlLauncher(UrlLauncher launcher);

  static bool isAndroid() { return false; }
  // "Linux".
  static std::string platformName();
};

}  // namespace engine
