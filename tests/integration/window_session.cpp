/*
 * Drives the game in a real window on a virtual screen, from launch to exit status. Start runs it
 * through a small shell launcher, and the two sides talk through files in the session's folder:
 * the display's address, the game's pid, its exit status and a shared log. Start must succeed
 * before clicks or screenshots, since it fills in the environment and window id they use. Scripted
 * runs then go gate by gate: the game writes a report, WaitForReport picks it up, and the gate's
 * action clicks where the report places an element. Finish collects the status, and the destructor
 * stops a game still running.
 */
#include "window_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_binary.h"

namespace integration {

namespace {

using Clock = std::chrono::steady_clock;

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Thirty seconds become 30000 ms, or 90000 where kWindowPace is 3. The steady clock keeps changes
// to the system time from moving the deadline.
Clock::time_point Deadline(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * kWindowPace * 1000));
}

std::string Slurp(const std::string& path) { return engine::testing::ReadFile(path); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A command ended by a signal counts as failed, like one with a non-zero status.
bool Succeeds(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes what the screen's tools need to reach it, then runs the game and keeps its status.
constexpr const char* kLauncher = R"(#!/bin/sh
folder=$1; shift
printf '%s\n%s\n' "$DISPLAY" "$XAUTHORITY" > "$folder/display.part" && mv "$folder/display.part" "$folder/display"
"$@" &
echo $! > "$folder/game.pid"
wait $!
echo $? > "$folder/status.part" && mv "$folder/status.part" "$folder/status"
)";

// Where KeepShot puts this shot, or "" when RAGBRAWL_KEEP_SHOTS is not set.
std::string KeptShotPath(const std::string& name) {
  const char* folder = std::getenv("RAGBRAWL_KEEP_SHOTS");
  if (!folder || !*folder) return "";
  std::filesystem::create_directories(folder);
  std::string test = "run";
  // Outside a running test there is no test info, and the shot is filed under "run".
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  return (std::filesystem::path(folder) / (test + "." + name + ".png")).string();
}

}  // namespace

// Each gate becomes a wait followed by a report, so the report numbered i + 1 belongs to gate i;
// PlayGates relies on this pairing.
nlohmann::json GateSteps(const std::vector<Gate>& gates, double timeout) {
  nlohmann::json steps = nlohmann::json::array();
  for (const Gate& g : gates) {
    steps.push_back({{g.clickable ? "wait_clickable" : "wait_focus", g.path}, {"timeout", timeout}});
    steps.push_back({{"report", true}});
  }
  return steps;
}

bool OnPath(const std::string& program) { return Succeeds("command -v " + program + " > /dev/null 2>&1"); }

// Returns the reason a window test cannot run, or an empty string when the tools are there.
std::string MissingWindowTools(bool screenshots) {
  // xvfb-run gives up without xauth, which the xvfb package only recommends.
  for (const char* tool : {"xvfb-run", "xauth", "xdotool"})
    if (!OnPath(tool)) return std::string("needs ") + tool + " (apt: xvfb xauth xdotool)";
  if (screenshots && !OnPath("import")) return "needs ImageMagick's import for screenshots (apt: imagemagick)";
  return "";
}

WindowSession::WindowSession(std::string folder) : folder_(std::move(folder)) {}

WindowSession::~WindowSession() {
  if (started_ && !Ended()) Stop();
}

// Waits in turn for the display, the visible window and its focus, and gives false as soon as one
// fails. The environment goes in unquoted, so it must already be shell text such as NAME=value.
bool WindowSession::Start(const std::vector<std::string>& gameArgs, const std::string& environment) {
  engine::testing::WriteFile(File("run.sh"), kLauncher);
  std::string command = environment + " xvfb-run -a -s '-screen 0 1280x800x24' sh " + ShellQuote(File("run.sh")) + " " +
                        ShellQuote(folder_) + " " + ShellQuote(RAGBRAWL_BINARY);
  for (const std::string& a : gameArgs) command += " " + ShellQuote(a);
  // Sent to the background, the command returns success at once even if xvfb-run fails; that shows
  // only in the wait below.
  command += " > " + ShellQuote(File("log")) + " 2>&1 < /dev/null &";
  if (std::system(command.c_str()) != 0) return false;
  // Set before the waits, so the destructor also stops a game whose Start gave up halfway.
  started_ = true;
  const auto deadline = Deadline(30);
  std::string display;
  // The launcher renames the finished file into place, so a non-empty read holds both lines. The
  // screen's number is not known beforehand because -a lets xvfb-run choose it.
  while ((display = Slurp(File("display"))).empty()) {
    if (Ended() || Clock::now() > deadline) return false;
    Nap();
  }
  std::istringstream lines(display);
  std::string name, auth;
  std::getline(lines, name);
  std::getline(lines, auth);
  env_ = "DISPLAY=" + ShellQuote(name) + " XAUTHORITY=" + ShellQuote(auth);
  const std::string search = env_ + " timeout " + std::to_string(static_cast<int>(30 * kWindowPace)) +
                             " xdotool search --sync --onlyvisible --name '^Ragbrawl$' 2>> " + ShellQuote(File("log")) +
                             " > " + ShellQuote(File("window"));
  if (!Succeeds(search)) return false;
  // The search prints one id per line; the first match is used.
  window_ = FirstLine(Slurp(File("window")));
  // No window manager runs on the screen to give the new window the focus; --sync waits for it,
  // and for ever if it never comes.
  return !window_.empty() &&
         Succeeds(env_ + " timeout " + std::to_string(static_cast<int>(10 * kWindowPace)) +
                  " xdotool windowfocus --sync " + ShellQuote(window_) + " >> " + ShellQuote(File("log")) + " 2>&1");
}

// The arguments are pasted in as shell text, which is how $wid in them expands to the window's id.
bool WindowSession::Xdotool(const std::string& arguments) {
  return Succeeds("wid=" + ShellQuote(window_) + "; " + env_ + " xdotool " + arguments + " >> " +
                  ShellQuote(File("log")) + " 2>&1");
}

// Coordinates count from the window's corner and lose their fraction: 12.9 becomes 12.
bool WindowSession::ClickAt(double x, double y) {
  // Moved first, then pressed: the game sees the pointer arrive before the press.
  const std::string at = std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  return Xdotool("mousemove --window $wid " + at + " sleep 0.1 click 1");
}

bool WindowSession::Screenshot(const std::string& pngPath) {
  const bool saved = Succeeds(env_ + " import -window " + ShellQuote(window_) + " " + ShellQuote(pngPath) + " >> " +
                              ShellQuote(File("log")) + " 2>&1");
  if (const std::string kept = KeptShotPath(std::filesystem::path(pngPath).stem().string()); saved && !kept.empty())
    std::filesystem::copy_file(pngPath, kept, std::filesystem::copy_options::overwrite_existing);
  return saved;
}

// Does nothing unless shots are kept, and ignores a failed capture so that it cannot fail the
// test.
void WindowSession::KeepShot(const std::string& name) {
  if (const std::string kept = KeptShotPath(name); !kept.empty())
    Succeeds(env_ + " import -window " + ShellQuote(window_) + " " + ShellQuote(kept) + " >> " +
             ShellQuote(File("log")) + " 2>&1");
}

std::optional<nlohmann::json> WindowSession::WaitForReport(const std::string& reportPath, int count, double seconds) {
  const auto deadline = Deadline(seconds);
  for (;;) {
    const bool ended = Ended();  // read before the report, so a last report is not missed
    // Parsing without exceptions turns an absent or half-written report into a non-object, and the
    // loop simply tries again.
    const auto report = nlohmann::json::parse(Slurp(reportPath), nullptr, false);
    if (report.is_object() && report.contains("steps")) {
      int written = 0;
      for (const auto& step : report["steps"])
        if (step.value("step", "") == "report" && step.value("done", false)) ++written;
      // More reports than asked for also count, as the game may already have gone further.
      if (written >= count) return report;
    }
    if (ended || Clock::now() > deadline) return std::nullopt;
    Nap();
  }
}

void WindowSession::PlayGates(const std::string& reportPath, const std::vector<Gate>& gates, double seconds) {
  for (size_t i = 0; i < gates.size(); ++i) {
    const auto report = WaitForReport(reportPath, static_cast<int>(i + 1), seconds);
    ASSERT_TRUE(report) << "never shown: " << gates[i].path << "\n" << log();
    ASSERT_EQ(report->value("failed_steps", 0), 0) << report->at("steps").dump() << "\n" << log();
    // Gate 1 at "GUI/Bar/btnBack" gives "1-btnBack"; without a slash, rfind's npos plus 1 wraps to
    // 0 and the whole path is used.
    KeepShot(std::to_string(i) + "-" + gates[i].path.substr(gates[i].path.rfind('/') + 1));
    gates[i].act(*report);
    // A fatal assertion inside act returns only from act, so the remaining gates have to be
    // stopped here.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

void WindowSession::ClickElement(const nlohmann::json& report, const std::string& path) {
  const nlohmann::json* e = ScreenElement(report, path);
  ASSERT_TRUE(e) << path << " is not shown";
  const auto [x, y] = Centre(*e);
  ASSERT_TRUE(ClickAt(x, y)) << log();
}

// Gives the game's exit status, or -1 after stopping a game that outlasts the deadline.
int WindowSession::Finish(double seconds) {
  const auto deadline = Deadline(seconds);
  while (!Ended()) {
    if (Clock::now() > deadline) {
      Stop();
      return -1;
    }
    Nap();
  }
  return std::atoi(Slurp(File("status")).c_str());
}

std::string WindowSession::log() const { return Slurp(File("log")); }

// The launcher writes the status only after the game has exited, and renames it into place
// complete.
bool WindowSession::Ended() const { return !Slurp(File("status")).empty(); }

// Signals the game itself rather than xvfb-run, so the launcher lives on to record the status. Ten
// seconds after TERM, a game still running is killed.
void WindowSession::Stop() {
  const std::string pid = FirstLine(Slurp(File("game.pid")));
  if (pid.empty()) return;
  Succeeds("kill -TERM " + pid + " 2> /dev/null");
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!Ended() && Clock::now() < deadline) Nap();
  if (!Ended()) Succeeds("kill -KILL " + pid + " 2> /dev/null");
}

// The pointer leads into the report, so it is valid only while that report lives and stays
// unchanged.
const nlohmann::json* ScreenElement(const nlohmann::json& report, const std::string& path) {
  if (!report.contains("screen")) return nullptr;
  for (const auto& e : report["screen"])
    if (e.value("path", "") == path) return &e;
  return nullptr;
}

// The rect is read as x, y, width, height: [100, 40, 60, 20] gives (130, 50).
std::pair<double, double> Centre(const nlohmann::json& element) {
  const auto& r = element.at("rect");
  return {r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2};
}

}  // namespace integration
