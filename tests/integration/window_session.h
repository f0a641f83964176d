// A game run in a real window on a screen of its own under Xvfb, driven by real input events
// (xdotool) the way a player drives it, with screenshots of the shown window (ImageMagick's
// import).
//
// The game starts in the background; the test sends keys and clicks while it runs, reads the
// report each script "report" step writes (what is shown, with rectangles in window pixels) and
// waits for the game to end. A game still running when the session ends is stopped.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace integration {

// The program is on the PATH.
bool OnPath(const std::string& program);
// xvfb-run and xdotool (and import, when screenshots are wanted) are there; else why not.
std::string MissingWindowTools(bool screenshots = false);

// One step of a player: once the game shows the element at `path` (with the keyboard's focus,
// or clickable when `clickable`), the test acts on the report of that moment.
struct Gate {
  std::string path;
  bool clickable = false;
  std::function<void(const nlohmann::json& report)> act;
};

// The script steps for these gates, in order: each waits (up to `timeout` real seconds) for
// its element and then writes the report. The script sends no input; the test does.
nlohmann::json GateSteps(const std::vector<Gate>& gates, double timeout = 120);

class WindowSession {
 public:
  // Files of the run (launcher, log, status) go to `folder`.
  explicit WindowSession(std::string folder);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Starts the game with these arguments in a 1280x720 window on a 1280x800 screen, waits
  // for its window and gives it the keyboard's focus; false (see log()) when it never showed.
  bool Start(const std::vector<std::string>& gameArgs, const std::string& environment = "");
  // Runs xdotool with these arguments ($wid is the game's window); false when it failed.
  bool Xdotool(const std::string& arguments);
  // Presses and releases a key (an X key name: Return, Escape, Up, space, ...) on the
  // keyboard, as a player does: the window has the focus (Start gave it), and the key goes
  // through the server's input (XTEST), not as an event sent to the window.
  bool Key(const std::string& key) { return Xdotool("key " + key); }
  // A left click at this point of the window.
  bool ClickAt(double x, double y);
  // Saves the game's window as it is shown, as a PNG.
  bool Screenshot(const std::string& pngPath);
  // With RAGBRAWL_KEEP_SHOTS=<folder> in the environment, saves the window there as
  // <test>.<name>.png (Screenshot keeps a copy there too), to look at a run; else nothing.
  void KeepShot(const std::string& name);

  // The report at `reportPath` once `count` of the script's "report" steps have written it;
  // nullopt when the game ended or `seconds` (paced) passed first.
  std::optional<nlohmann::json> WaitForReport(const std::string& reportPath, int count, double seconds);
  // Runs a game started on a script of GateSteps: waits for each gate's report in turn
  // (`seconds` paced each) and acts on it, stopping at the first fatal failure.
  void PlayGates(const std::string& reportPath, const std::vector<Gate>& gates, double seconds = 40);
  // Clicks the centre of the element at `path` where this report shows it.
  void ClickElement(const nlohmann::json& report, const std::string& path);

  // Waits for the game to end; its exit status, or -1 when it was still running after
  // `seconds` (paced) and was stopped.
  int Finish(double seconds);

  // What the game and the tools printed.
  std::string log() const;

 private:
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  bool Ended() const;
  void Stop();

  std::string folder_;
  std::string env_;  // DISPLAY=... XAUTHORITY=... for the tools
  std::string window_;
  bool started_ = false;
};

// An element of a report's "screen" with this path, or nullptr.
const nlohmann::json* ScreenElement(const nlohmann::json& report, const std::string& path);
// The centre of its rectangle, in window pixels.
std::pair<double, double> Centre(const nlohmann::json& element);

}  // namespace integration
