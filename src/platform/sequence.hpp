#pragma once
// Timed sequences as coroutines over game time:
//
//   Sequence reward() { co_await wait_seconds(4); pay(); }
//
// The body runs at once up to its first wait; the engine resumes it when the
// wait is over, never while the time scale is 0, and destroys it when its
// component is deactivated or removed.
#include <coroutine>
#include <exception>
#include <utility>

namespace zd {

struct Wait {
  enum class Kind { None, Seconds, Frame } kind = Kind::None;
  double seconds = 0;
};

class Sequence {
 public:
  struct promise_type {
    Wait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  const Wait& wait() const { return handle_.promise().wait; }
  void resume() {
    if (!done()) {
      handle_.promise().wait = {};
      handle_.resume();
    }
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double s) { return {{Wait::Kind::Seconds, s}}; }
inline WaitAwaiter next_frame() { return {{Wait::Kind::Frame, 0}}; }

}  // namespace zd
