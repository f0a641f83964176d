// The window backend: an SDL2 window with a renderer; keys and gamepads go to the input
// module (sdl_input), the mouse and touches to Input's pointer and the UI's pointer queue;
// frames are paced to 60 per second whatever the display's refresh rate.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/window_platform.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

// The counter's zero point is arbitrary, so only differences between two calls mean anything. Kept
// in double because a float would lose the fractions of a millisecond that pacing needs as the
// count grows.
double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Keycode SdlFromKey(KeyCode k) {
  switch (k) {
    case KeyCode::Escape: return SDLK_ESCAPE;
    case KeyCode::Back: return SDLK_AC_BACK;
    case KeyCode::Space: return SDLK_SPACE;
    case KeyCode::Return: return SDLK_RETURN;
    case KeyCode::A: return SDLK_a;
    case KeyCode::D: return SDLK_d;
    case KeyCode::W: return SDLK_w;
    case KeyCode::S: return SDLK_s;
    case KeyCode::Left: return SDLK_LEFT;
    case KeyCode::Right: return SDLK_RIGHT;
    case KeyCode::Up: return SDLK_UP;
    case KeyCode::Down: return SDLK_DOWN;
    case KeyCode::F11: return SDLK_F11;
    case KeyCode::Tab: return SDLK_TAB;
    case KeyCode::Shift: return SDLK_LSHIFT;
    case KeyCode::Pause: return SDLK_PAUSE;
    case KeyCode::Backspace: return SDLK_BACKSPACE;
    case KeyCode::P: return SDLK_p;
    case KeyCode::T: return SDLK_t;
    default: return SDLK_UNKNOWN;
  }
}

// Without the software flag SDL picks the driver itself. The software fallback does not ask for
// vsync, and can fail too: the result may be nullptr, which the caller must check.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync) {
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0)) return r;
  Debug::LogWarning(std::string("window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The system's GL, X11 and sound libraries keep allocations for the life of the process;
// under the leak checker, what is allocated on this thread while a window is open is not
// counted (the game's own objects are checked by the headless tests).
#if defined(__SANITIZE_ADDRESS__)
struct LeakCheckPause {
  // The leak checker's switch is per thread and counted, so each disable needs its enable on the
  // same thread: the platform must be destroyed on the thread that created it.
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
};
#else
// Empty, so the code that creates and passes it on is the same in every build.
struct LeakCheckPause {};
#endif

class SdlWindowPlatform : public Platform {
 public:
  SdlWindowPlatform(SDL_Window* window, SDL_Renderer* renderer, const WindowOptions& options,
                    std::unique_ptr<LeakCheckPause> leakCheckPause)
      : leakCheckPause_(std::move(leakCheckPause)), paceFps_(options.paceFps) {
#ifdef __EMSCRIPTEN__
    paceFps_ = 0;  // the browser's animation frames pace a page; waiting here would block it
#endif
    ctx_.window = window;
    ctx_.renderer = renderer;
    sdl::SetActiveWindow(&ctx_);
    gamepads_ = InitSdlInput();
    AudioDevice::OpenInBackground();  // off the first frame's path; without a device the game is silent
    UpdateScreenSize();
    last_ = nextFrame_ = Seconds();
  }

  ~SdlWindowPlatform() override {
    sdl::SetActiveWindow(nullptr);
    ctx_.painter.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(ctx_.renderer);
    SDL_DestroyWindow(ctx_.window);
    if (gamepads_) ShutdownSdlInput();
    AudioDevice::Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool PumpEvents() override {
    Input::BeginFrame();
    PointerEvents::TakeAll();  // what no UI took last frame is stale now
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    ApplyFullscreen();
    return !quit_;
  }

  void Present() override {
    // SDL leaves the back buffer's contents undefined after a present, so a frame without drawing
    // has to be cleared. The flag is reset below, and the next frame has to set it again.
    if (!ctx_.frameDrawn) {  // nothing rendered this frame: show black, not garbage
      SDL_SetRenderDrawColor(ctx_.renderer, 0, 0, 0, 255);
      SDL_RenderClear(ctx_.renderer);
    }
    SDL_RenderPresent(ctx_.renderer);
    ctx_.frameDrawn = false;
    if (paceFps_ > 0) Pace();
  }

  float NextFrameSeconds() override {
    const double now = Seconds();
    // Not limited here: a two-second stall comes back as 2.0, and callers must cope with it.
    const double dt = now - last_;
    last_ = now;
    return static_cast<float>(dt);
  }

  bool headless() const override { return false; }
  void Wait() override {
    if (paceFps_ > 0) Pace();
  }

 private:
  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT: HandleWindow(e.window); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) Screen::SetFullScreen(!Screen::fullScreen());
        HandleSdlInputEvent(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: HandleMouseButton(e.button); break;
      case SDL_MOUSEMOTION: HandleMouseMotion(e.motion); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: HandleFinger(e.tfinger); break;
      default: HandleSdlInputEvent(e); break;  // keys, gamepads
    }
  }

  // Losing the focus releases every key and stick and pauses sound until it returns.
  static void OnFocus(bool focused) {
    AudioListener::SetFocusLost(!focused);
    OnWindowFocus(focused);
  }

  void HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
      case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(false); break;
      default: break;
    }
  }

  void HandleMouseButton(const SDL_MouseButtonEvent& b) {
    // Presses made up from touches arrive again as finger events.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    // SDL gives mouse positions in window points, while PointerEvents wants pixels: at a scale of
    // 2, (100, 50) becomes (200, 100).
    const Vector2 p = FromPoints(static_cast<float>(b.x), static_cast<float>(b.y));
    if (b.state == SDL_PRESSED) PointerEvents::Down(PointerEvents::kMouse, p);
    else PointerEvents::Up(PointerEvents::kMouse, p);
  }

  void HandleMouseMotion(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID) return;
    const Vector2 p = FromPoints(static_cast<float>(m.x), static_cast<float>(m.y));
    // A drag with another button counts as hovering, since HandleMouseButton passes on no press
    // for it.
    if (m.state & SDL_BUTTON_LMASK) PointerEvents::Move(PointerEvents::kMouse, p);
    else PointerEvents::Hover(p);
  }

  void HandleFinger(const SDL_TouchFingerEvent& f) {
    // Touches made up from the mouse (SDL_MOUSE_TOUCH_EVENTS) arrive as mouse events too.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    const Vector2 p{f.x * static_cast<float>(Screen::width()), f.y * static_cast<float>(Screen::height())};
    const PointerPhase phase = f.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : f.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
    PointerEvents::Push({static_cast<int64_t>(f.fingerId), phase, p});
  }

  Vector2 FromPoints(float x, float y) const { return {x * Screen::dpiScale(), y * Screen::dpiScale()}; }

  // The scale comes from the widths alone: 2560 pixels across 1280 points gives 2. If a query
  // fails and leaves zeros, Screen's own limits turn them into a size of 1 and a scale of 1.
  void UpdateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(ctx_.renderer, &pw, &ph);
    SDL_GetWindowSize(ctx_.window, &ww, &wh);
    Screen::SetSize(pw, ph);
    Screen::SetDpiScale(ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f);
  }

  // Brings the window to the state Screen asks for (F11 and the game's option both ask there);
  // a refused change leaves Screen at what the window really is.
  void ApplyFullscreen() {
    const bool full = SDL_GetWindowFlags(ctx_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full == Screen::fullScreen()) return;
    if (SDL_SetWindowFullscreen(ctx_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Debug::LogWarning(std::string("window: fullscreen toggle failed: ") + SDL_GetError());
      Screen::SetFullScreen(full);
    }
    UpdateScreenSize();
  }

  // Sleeps until the next frame is due; after a stall it starts counting afresh.
  void Pace() {
    // Callers check that paceFps_ is above zero, which this division relies on.
    const double period = 1.0 / paceFps_;
    double now = Seconds();
    // Due times advance by whole periods, so a slightly late frame is made up by a shorter wait.
    // At 60 per second, a frame due at 116.7 ms but ready at 120 does not wait, and the next is
    // still due at 133.3.
    nextFrame_ += period;
    // More than one period late, the schedule restarts from now; otherwise a long stall would be
    // followed by a burst of unpaced frames.
    if (nextFrame_ < now - period) nextFrame_ = now;
    while ((now = Seconds()) < nextFrame_) {
      const double left = nextFrame_ - now;
      // SDL_Delay may oversleep, so it is asked for a millisecond less than is left, and the last
      // two milliseconds are spent yielding. With 10.5 ms left it sleeps 9.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
      else std::this_thread::yield();
    }
  }

  std::unique_ptr<LeakCheckPause> leakCheckPause_;  // first member: ends after the teardown
  sdl::WindowContext ctx_;
  int paceFps_;
  double last_ = 0, nextFrame_ = 0;
  bool quit_ = false;
  bool gamepads_ = false;
};

void PushEvent(SDL_Event& e) {
  if (!sdl::ActiveWindow()) return;
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

Uint32 WindowId() { return sdl::ActiveWindow() ? SDL_GetWindowID(sdl::ActiveWindow()->window) : 0; }

// The video driver the user picked (SDL_VIDEODRIVER), or "".
std::string RequestedDriver() {
  const char* d = SDL_getenv("SDL_VIDEODRIVER");
  return d ? d : "";
}

// Without a display server, SDL would try the console and print noise; say it plainly instead.
bool DisplayExpected() {
#if defined(__linux__)
  // Tests just that the display variables exist; a server that does not answer shows up later,
  // when SDL_InitSubSystem fails.
  return !RequestedDriver().empty() || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

// SDL falls back to drivers that show nothing; only take them when they were asked for.
bool DriverAccepted() {
  const char* d = SDL_GetCurrentVideoDriver();
  const std::string driver = d ? d : "";
  if (driver != "offscreen" && driver != "dummy") return true;
  // A search rather than a comparison, because SDL_VIDEODRIVER may hold a comma-separated list
  // such as "x11,offscreen".
  return RequestedDriver().find(driver) != std::string::npos;
}

}  // namespace

bool WindowIsOpen() { return sdl::ActiveWindow() != nullptr; }

std::string WindowVideoDriver() {
  const char* d = sdl::ActiveWindow() ? SDL_GetCurrentVideoDriver() : nullptr;
  return d ? d : "";
}

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Platform> {
    if (error) *error = what;
    return nullptr;
  };
  if (sdl::ActiveWindow()) return fail("a window is already open");
  const std::string noDisplay = "no display to open a window on; run with --headless to play without one";
  if (!DisplayExpected()) return fail(noDisplay);
  auto leakCheckPause = std::make_unique<LeakCheckPause>();
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail("no display: cannot open a window (" + std::string(SDL_GetError()) +
                "); run with --headless to play without one");
  if (!DriverAccepted()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(noDisplay);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Screen::SetFullScreen(options.fullscreen);
  // A window larger than the display (a small laptop or phone-sized screen) would cut the
  // screen's edges off: shrink it to fit, keeping its shape.
  int width = options.width, height = options.height;
#ifdef __EMSCRIPTEN__
  // A page's window is its whole viewport (SDL follows the viewport's resizes from then on).
  width = EM_ASM_INT({ return window.innerWidth; });
  height = EM_ASM_INT({ return window.innerHeight; });
#endif
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (width > usable.w || height > usable.h)) {
    const double fit = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window (" + why + "); run with --headless to play without one");
  }
  SDL_Renderer* renderer = CreateRenderer(window, options.vsync);
  if (!renderer) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot draw in the window (" + why + "); run with --headless to play without one");
  }
  return std::make_unique<SdlWindowPlatform>(window, renderer, options, std::move(leakCheckPause));
}

std::unique_ptr<Platform> CreateWindowPlatform(std::string* error) {
  return CreateWindowPlatform(WindowOptions{}, error);
}

namespace window_events {

// Takes window points, not pixels, since HandleMouseButton applies the scale; fractions are cut
// off, so 10.9 becomes 10.
void MouseButton(Vector2 position, bool pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(position.x);
  e.button.y = static_cast<Sint32>(position.y);
  PushEvent(e);
}

// buttonHeld decides between a drag and a hover in HandleMouseMotion.
void MouseMotion(Vector2 position, bool buttonHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.state = buttonHeld ? SDL_BUTTON_LMASK : 0;
  e.motion.x = static_cast<Sint32>(position.x);
  e.motion.y = static_cast<Sint32>(position.y);
  PushEvent(e);
}

void Finger(int64_t fingerId, Vector2 position, PointerPhase phase) {
  if (!sdl::ActiveWindow()) return;
  int w = 1, h = 1;
  SDL_GetWindowSize(sdl::ActiveWindow()->window, &w, &h);
  SDL_Event e{};
  e.type = phase == PointerPhase::Down ? SDL_FINGERDOWN : phase == PointerPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = position.x / static_cast<float>(w);
  e.tfinger.y = position.y / static_cast<float>(h);
  e.tfinger.pressure = 1;
  e.tfinger.windowID = WindowId();
  PushEvent(e);
}

void Key(KeyCode key, bool pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId();
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SdlFromKey(key);
  // Handle recognises F11 by its scancode, so without this a made-up F11 would not toggle
  // fullscreen.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  PushEvent(e);
}

void Focus(bool focused) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  PushEvent(e);
}

// Ends the run through PumpEvents returning false, as closing the window does; Device's quit flag
// is not touched.
void Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  PushEvent(e);
}

}  // namespace window_events

}  // namespace engine
