#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class MonoBehaviour;

// What a routine can wait for between two steps (co_yield one of these):
//   co_yield nullptr;                          the next frame
//   co_yield WaitForEndOfFrame{};              the end of this frame
//   co_yield WaitForSeconds{0.5f};             scaled time (stops while the time scale is 0)
//   co_yield WaitForSecondsRealtime{0.5f};     unscaled time
//   co_yield WaitUntil{[&] { return done; }};  a condition, tested once per frame
//   co_yield WaitWhile{[&] { return busy; }};
//   co_yield wait;                             a reusable CustomYieldInstruction
//   co_yield OtherRoutine();                   a nested routine, run to its end
//   co_yield handle;                           another running coroutine's end
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

// A wait object that can be yielded again and again; the routine waits while
// KeepWaiting() answers true.
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool KeepWaiting() const = 0;
};

class Routine;

namespace detail {

struct CoroutineState;

struct NextFrameWait {};
struct ScaledWait {
  float seconds;
};
struct RealtimeWait {
  float seconds;
};
struct HandleWait {
  std::shared_ptr<CoroutineState> other;
};
struct CustomWait {
  std::shared_ptr<CustomYieldInstruction> instruction;
};

struct RoutinePromise;

}  // namespace detail

// A coroutine in the engine's sense: a function that yields wait instructions
// and is stepped by the engine once per frame. It does nothing until started
// with MonoBehaviour::StartCoroutine (or yielded from a running routine).
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle GetHandle() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

namespace detail {

// One running coroutine: its stack of nested routines and what it waits for.
struct CoroutineState {
  std::uint64_t id = 0;
  MonoBehaviour* owner = nullptr;
  std::vector<Routine> stack;
  std::variant<NextFrameWait, WaitForEndOfFrame, ScaledWait, RealtimeWait, WaitUntil, WaitWhile, CustomWait,
               HandleWait>
      wait;
  double dueTime = 0.0;  // for the timed waits, on the clock they use
  std::int64_t steppedFrame = -1;
  bool running = false;
  bool finished = false;
};

}  // namespace detail

// Refers to a started coroutine; empty when it could not start.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<detail::CoroutineState> state) : state_(std::move(state)) {}

  bool Valid() const { return state_ != nullptr; }
  explicit operator bool() const { return Valid(); }
  bool IsRunning() const { return state_ && !state_->finished; }
  const std::shared_ptr<detail::CoroutineState>& State() const { return state_; }

 private:
  std::shared_ptr<detail::CoroutineState> state_;
};

namespace detail {

using YieldValue = std::variant<NextFrameWait, WaitForEndOfFrame, ScaledWait, RealtimeWait, WaitUntil, WaitWhile,
                                CustomWait, HandleWait, Routine>;

struct RoutinePromise {
  YieldValue yielded;
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  std::suspend_always yield_value(std::nullptr_t) {
    yielded = NextFrameWait{};
    return {};
  }
  std::suspend_always yield_value(WaitForEndOfFrame wait) {
    yielded = wait;
    return {};
  }
  std::suspend_always yield_value(WaitForSeconds wait) {
    yielded = ScaledWait{wait.seconds};
    return {};
  }
  std::suspend_always yield_value(WaitForSecondsRealtime wait) {
    yielded = RealtimeWait{wait.seconds};
    return {};
  }
  std::suspend_always yield_value(WaitUntil wait) {
    yielded = std::move(wait);
    return {};
  }
  std::suspend_always yield_value(WaitWhile wait) {
    yielded = std::move(wait);
    return {};
  }
  std::suspend_always yield_value(std::shared_ptr<CustomYieldInstruction> wait) {
    yielded = CustomWait{std::move(wait)};
    return {};
  }
  std::suspend_always yield_value(Routine nested) {
    yielded = std::move(nested);
    return {};
  }
  std::suspend_always yield_value(const CoroutineHandle& handle) {
    yielded = HandleWait{handle.State()};
    return {};
  }
};

}  // namespace detail

}  // namespace engine
