// Resumable routines as C++20 coroutines. A routine is any function that
// returns Routine and uses co_await on the waits below; the scheduler resumes
// it during the frame's routine step, on the main thread.
//
//   Routine Loop() {
//     for (;;) { Shake(); co_await Wait(2.0f); }
//   }
//   StartRoutine(Loop());
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineEntry;

class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // The scheduler runs the body up to its first wait as soon as the routine
    // is started, so a loop's first step happens at once.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await on another routine starts it for the same owner and resumes this
  // one when it has finished.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Identifies a running routine; 0 is none.
using RoutineHandle = uint64_t;

// Resume once this many seconds of game time have passed (at least one frame).
struct Wait {
  explicit Wait(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resume in the first routine step in which the predicate holds; no wait at
// all when it holds already.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

}  // namespace engine
