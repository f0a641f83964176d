/*
 * Keeps a process-wide quit request for the main loop to poll, and hands web addresses to a
 * browser. An address must pass the http/https check first; it then goes to the installed launcher
 * if there is one, otherwise to xdg-open, or to window.open on a web page. A replacement launcher
 * therefore receives checked addresses only.
 */
#include "engine/platform/device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/debug.h"
#include "engine/input/sdl_input.h"
#include "engine/web/web_address.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {

bool g_quit = false;
std::string g_quitReason = "quit";

#ifdef __EMSCRIPTEN__
// A page opens the address in a new tab (the browser may block it outside a click).
bool LaunchWithXdgOpen(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
}
#else
// Starts xdg-open with the address as its one argument; a thread reaps it when it exits.
bool LaunchWithXdgOpen(const std::string& url) {
  std::string program = "xdg-open", address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so that value goes to strerror. Zero says only
  // that the child started; its exit status is not looked at.
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogWarning(std::string("OpenURL: cannot start xdg-open (") + std::strerror(error) + ")");
    return false;
  }
  // Waiting on the calling thread would stall it until xdg-open exits, and not waiting at all
  // would leave a zombie process.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
#endif

Device::UrlLauncher& Launcher() {
  static Device::UrlLauncher launcher;
  return launcher;
}

// The address as it can go into a log line.
std::string Printable(const std::string& url) {
  // Keeps at most 200 bytes, so a refused address cannot flood the log, and a newline in it cannot
  // split the line.
  std::string out = url.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

void Device::Vibrate(int milliseconds) {
  if (!RumbleFirstGamepad(milliseconds)) Debug::Log("vibrate");
}

// Leaves a reason given earlier in place.
void Device::Quit() { g_quit = true; }
void Device::Quit(const std::string& reason) {
  g_quit = true;
  g_quitReason = reason.empty() ? "quit" : reason;
}
bool Device::quitRequested() { return g_quit; }
const std::string& Device::quitReason() { return g_quitReason; }
void Device::ClearQuitRequest() {
  g_quit = false;
  g_quitReason = "quit";
}

// The engine:: qualifier picks the free function; without it this would call itself forever.
bool Device::IsWebAddress(const std::string& url) { return engine::IsWebAddress(url); }

bool Device::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("OpenURL: refused \"" + Printable(url) + "\" (only http and https addresses are opened)");
    return false;
  }
  Debug::Log("OpenURL: " + url);
  return Launcher() ? Launcher()(url) : LaunchWithXdgOpen(url);
}

void Device::SetUrlLauncher(UrlLauncher launcher) { Launcher() = std::move(launcher); }

std::string Device::platformName() { return "Linux"; }

}  // namespace engine
