// Timed sequences on C++20 coroutines.
//
//   Coroutine Blink() { co_await WaitForSecondsRealtime{0.25f}; ... }
//   StartCoroutine(Blink());
//
// A sequence waits game time (WaitForSeconds, stretched by the time scale, frozen at 0), real
// time (WaitForSecondsRealtime), the end of the frame (WaitForEndOfFrame) or the next frame
// (NextFrame), or another sequence (co_await Other()). It belongs to the component that
// started it and ends when that component is destroyed or its object deactivated.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) has the coroutine types only under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using CoroutineId = uint64_t;

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;       // game or real seconds
  int afterFrame = 0;     // never resumes in the frame it suspended, except end-of-frame waits
  CoroutineId child = 0;  // for WaitKind::Child
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from per-size free lists: a hit's sequence allocates nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(handle_type h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Coroutine() { reset(); }

  // Hands the frame over to the scheduler.
  handle_type release() { return std::exchange(h_, {}); }

  // co_await on a sequence: runs it as a child and resumes when it ends.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(handle_type parent);
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

namespace detail {
void SuspendOn(Coroutine::handle_type h, WaitKind kind, double seconds);
}

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::handle_type h) const { detail::SuspendOn(h, WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::handle_type h) const { detail::SuspendOn(h, WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::handle_type h) const { detail::SuspendOn(h, WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::handle_type h) const { detail::SuspendOn(h, WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

}  // namespace engine
