// Resumable routines on C++20 coroutines: work that spans frames (fades, waits, sequences).
// A routine is owned by a component; the scheduler resumes it once per frame after the updates.
//   co_await NextFrame();                 one frame
//   co_await WaitSeconds(2.5f);           scaled game time; frozen at time scale 0
//   co_await WaitUntil([&] { ... });      polled once per frame (async operations too)
//   co_await EndOfFrame();                after rendering
//   co_await Child();                     a nested routine, run as a child of this one
//   co_await handle;                      a routine started elsewhere
// A routine waiting on a stopped routine never resumes.
#pragma once
#include "engine/routine/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace Korvane {

class Component;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, Routine, EndOfFrame };

// Shared state of a running routine; lives in the coroutine frame.
struct RoutinePromiseBase {
  uint64_t id = 0;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  int64_t resumeFrame = 0;
  double deadline = 0;
  bool (*poll)(void*) = nullptr;
  void* pollContext = nullptr;
  RoutinePromiseBase* waitTarget = nullptr;
  uint64_t waitTargetId = 0;
  bool stopped = false;
  bool done = false;
  bool registered = false;
  std::coroutine_handle<> handle;

  // Frames come from a recycling allocator, so starting routines in steady state does not hit the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
};

class Routine {
 public:
  struct promise_type : RoutinePromiseBase {
    Routine get_return_object() {
      handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  // Hands the frame over to the scheduler.
  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it as a nested child of the awaiting routine.
  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  std::coroutine_handle<promise_type> h_;
};

// Handle to a started routine. Stays safe after the routine ended (it then refers to nothing).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;

  struct Awaiter {
    uint64_t id;
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{id}; }
};

// Wait values.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Reusable: the deadline is taken from the game clock each time it is awaited.
struct WaitSeconds {
  float seconds = 0;
  explicit WaitSeconds(float s = 0) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

void SuspendUntil(std::coroutine_handle<> h, bool (*poll)(void*), void* context);

template <class F>
struct WaitUntilAwaiter {
  F predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(std::coroutine_handle<> h) {
    SuspendUntil(h, [](void* c) { return static_cast<WaitUntilAwaiter*>(c)->predicate(); }, this);
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntilAwaiter<F> WaitUntil(F predicate) {
  return WaitUntilAwaiter<F>{std::move(predicate)};
}

}  // namespace Korvane
