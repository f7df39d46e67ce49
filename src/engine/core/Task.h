#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/OperationCanceledException.h"

// Tasks: C++20 coroutines with the semantics of C#-style tasks.
//
//  - A coroutine returning Task<T> starts running when it is called and runs
//    synchronously until its first await that has to wait. A caller may keep
//    the task, await it, or drop it.
//  - Everything runs on the engine's main thread. A task completes where its
//    producer completes it (a timer, a frame, another task, a completion
//    source), and its awaiters resume right there, synchronously. Producers on
//    other threads post their completion through MainThreadDispatcher.
//  - An exception leaving the body is stored and rethrown to every awaiter.
//    OperationCanceledException (or a type derived from it) puts the task in
//    the canceled state instead of the faulted one.
//  - A faulted task whose exception nobody observed (awaited, Result, or
//    Exception()) is reported to the engine console at error level when its
//    last reference goes away. It never terminates the process.
//  - Every wait ends: a completion source dropped by its last owner completes
//    its task as canceled, and the runtime cancels pending delays and frame
//    waits when it shuts down, so suspended coroutine frames always unwind.
//
// Lifetimes. A coroutine member function captures `this` as a raw pointer.
// Objects whose asynchronous members may still be waiting when their owner
// lets go of them (screens, presenters, components, services with long
// operations) follow one rule: they are owned by std::shared_ptr, and each
// such coroutine starts with `auto self = KeepAlive(this);`, which holds the
// object until the coroutine ends. Their owner cancels their work on disposal
// (a CancellationTokenSource passed to every wait), so the coroutine resumes
// once more into a live object, sees the cancellation and unwinds.

namespace engine {

template <class T = void>
class Task;

namespace detail {

enum class TaskStatus : unsigned char { Pending, Succeeded, Faulted, Canceled };

void ReportUnobservedTaskException(std::exception_ptr error);
bool IsCancellation(std::exception_ptr error);

struct TaskStateBase {
  TaskStatus status = TaskStatus::Pending;
  bool observed = false;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  std::vector<std::function<void()>> callbacks;

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase() {
    if (status == TaskStatus::Faulted && !observed) ReportUnobservedTaskException(error);
  }

  bool IsDone() const { return status != TaskStatus::Pending; }

  void SetError(std::exception_ptr e) {
    error = e;
    status = IsCancellation(e) ? TaskStatus::Canceled : TaskStatus::Faulted;
  }

  // Runs the callbacks and hands back the awaiting coroutine (if any) so the
  // caller can resume it; the state stays alive through `keep`.
  std::coroutine_handle<> TakeContinuationAndRunCallbacks() {
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : pending) callback();
    return std::exchange(continuation, nullptr);
  }

  // Completes from outside a coroutine body: resumes the awaiter inline.
  void Finish() {
    auto next = TakeContinuationAndRunCallbacks();
    if (next) next.resume();
  }

  void OnCompleted(std::function<void()> callback) {
    if (IsDone()) {
      callback();
      return;
    }
    MoveContinuationToCallbacks();
    callbacks.push_back(std::move(callback));
  }

  // The common case of one awaiter and nothing else takes the fast slot;
  // otherwise everything waits in the callback list, in registration order.
  void AddAwaiter(std::coroutine_handle<> awaiting) {
    if (!continuation && callbacks.empty()) {
      continuation = awaiting;
      return;
    }
    MoveContinuationToCallbacks();
    callbacks.push_back([awaiting] { awaiting.resume(); });
  }

  void MoveContinuationToCallbacks() {
    if (continuation) {
      callbacks.push_back([handle = continuation] { handle.resume(); });
      continuation = nullptr;
    }
  }

  void RethrowIfFailed() {
    observed = true;
    if (status == TaskStatus::Faulted || status == TaskStatus::Canceled) std::rethrow_exception(error);
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
      // Keep the state alive past the frame, free the frame, then continue
      // with the awaiting coroutine (symmetric transfer keeps stacks flat).
      std::shared_ptr<TaskState<T>> state = std::move(frame.promise().state_);
      frame.destroy();
      std::coroutine_handle<> next = state->TakeContinuationAndRunCallbacks();
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { state_->SetError(std::current_exception()); }

  std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    this->state_->value.emplace(std::forward<U>(value));
    this->state_->status = TaskStatus::Succeeded;
  }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  Task<void> get_return_object();
  void return_void() { this->state_->status = TaskStatus::Succeeded; }
};

}  // namespace detail

// Thrown when awaiting or reading an empty Task (a default-constructed one).
class EmptyTaskError : public std::logic_error {
 public:
  EmptyTaskError() : std::logic_error("An empty task was awaited.") {}
};

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using State = detail::TaskState<T>;
  using value_type = T;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // False for a default-constructed task (the equivalent of a null task).
  bool IsValid() const { return state_ != nullptr; }
  explicit operator bool() const { return IsValid(); }

  bool IsCompleted() const { return state_ && state_->IsDone(); }
  bool IsCompletedSuccessfully() const { return state_ && state_->status == detail::TaskStatus::Succeeded; }
  bool IsFaulted() const { return state_ && state_->status == detail::TaskStatus::Faulted; }
  bool IsCanceled() const { return state_ && state_->status == detail::TaskStatus::Canceled; }

  // The stored exception (faulted or canceled), marking it observed.
  std::exception_ptr Exception() const {
    if (!state_) return nullptr;
    state_->observed = true;
    return state_->error;
  }

  // The result of a completed task; rethrows its exception. Reading a task
  // that is still running is a logic error (there is no blocking wait).
  decltype(auto) Result() const {
    Check();
    if (!state_->IsDone()) throw std::logic_error("Task.Result read before the task completed.");
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // Runs `callback` when the task completes (at once when it has).
  void OnCompleted(std::function<void()> callback) const {
    Check();
    state_->OnCompleted(std::move(callback));
  }

  // Marks the outcome as observed: a failure of a task started on purpose
  // without awaiting it is then not reported.
  void Forget() const {
    if (state_) state_->observed = true;
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool temporary;
    bool await_ready() const noexcept { return state->IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiting) { state->AddAwaiter(awaiting); }
    T await_resume() {
      state->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) {
        if constexpr (!std::is_copy_constructible_v<T>) {
          return std::move(*state->value);
        } else {
          // A temporary task nobody else holds hands its value over.
          if (temporary && state.use_count() == 1) return std::move(*state->value);
          return *state->value;
        }
      }
    }
  };

  Awaiter operator co_await() const& {
    Check();
    return Awaiter{state_, false};
  }
  Awaiter operator co_await() && {
    Check();
    return Awaiter{std::move(state_), true};
  }

  const std::shared_ptr<State>& StatePtr() const { return state_; }

 private:
  void Check() const {
    if (!state_) throw EmptyTaskError();
  }
  std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  return Task<T>(this->state_);
}

inline Task<void> detail::TaskPromise<void>::get_return_object() { return Task<void>(this->state_); }

// Producer side of a task completed by hand. Move-only; share it through a
// std::shared_ptr when several places may complete it. When the last owner
// drops a source whose task is still pending, the task completes as canceled,
// so no awaiter waits forever.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  TaskCompletionSource(const TaskCompletionSource&) = delete;
  TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
  TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
  TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
    if (this != &other) {
      Abandon();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~TaskCompletionSource() { Abandon(); }

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    if (!state_ || state_->IsDone()) return false;
    state_->value.emplace(std::move(value));
    state_->status = detail::TaskStatus::Succeeded;
    Complete();
    return true;
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    if (!state_ || state_->IsDone()) return false;
    state_->status = detail::TaskStatus::Succeeded;
    Complete();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (!state_ || state_->IsDone()) return false;
    state_->SetError(error);
    Complete();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledException())); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    if (!TrySetResult(std::move(value))) throw std::logic_error("The task was already completed.");
  }
  template <class U = T>
    requires std::is_void_v<U>
  void SetResult() {
    if (!TrySetResult()) throw std::logic_error("The task was already completed.");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(error)) throw std::logic_error("The task was already completed.");
  }
  void SetCanceled() {
    if (!TrySetCanceled()) throw std::logic_error("The task was already completed.");
  }

 private:
  void Complete() {
    auto keep = state_;
    keep->Finish();
  }
  void Abandon() {
    if (state_ && !state_->IsDone()) TrySetCanceled();
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

// A completed task.
inline Task<void> CompletedTask() {
  auto state = std::make_shared<detail::TaskState<void>>();
  state->status = detail::TaskStatus::Succeeded;
  return Task<void>(std::move(state));
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>();
  state->value.emplace(std::forward<T>(value));
  state->status = detail::TaskStatus::Succeeded;
  return Task<std::decay_t<T>>(std::move(state));
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  auto state = std::make_shared<detail::TaskState<T>>();
  state->SetError(error);
  return Task<T>(std::move(state));
}

template <class T = void>
Task<T> FromCanceled() {
  return FromException<T>(std::make_exception_ptr(TaskCanceledException()));
}

// Completes after `milliseconds` of unscaled engine time, or as canceled when
// the token is cancelled first. 0 or less completes at once; -1 waits for the
// token only.
Task<void> Delay(int milliseconds, CancellationToken token = {});
Task<void> DelaySeconds(double seconds, CancellationToken token = {});

// Completes in the next frame.
Task<void> Yield();

// Completes when every task has; the first failure (a fault before a
// cancellation) is rethrown after all have ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);

namespace detail {
// Remembers the first failure of a set of tasks: a fault wins over a
// cancellation.
class FirstFailure {
 public:
  void Record(std::exception_ptr error) {
    if (IsCancellation(error)) {
      if (!cancel_) cancel_ = error;
    } else if (!fault_) {
      fault_ = error;
    }
  }
  void RethrowIfAny() const {
    if (fault_) std::rethrow_exception(fault_);
    if (cancel_) std::rethrow_exception(cancel_);
  }

 private:
  std::exception_ptr fault_;
  std::exception_ptr cancel_;
};
}  // namespace detail

template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  detail::FirstFailure failure;
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (...) {
      failure.Record(std::current_exception());
    }
  }
  failure.RethrowIfAny();
  co_return results;
}

// Completes with the index of the first task to complete (in any state).
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task.");
  auto source = std::make_shared<TaskCompletionSource<std::size_t>>();
  auto task = source->GetTask();
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].IsCompleted()) {
      source->TrySetResult(i);
      break;
    }
  }
  if (!task.IsCompleted()) {
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      // Each callback holds the source until its task completes; the
      // first one to run sets the result.
      tasks[i].OnCompleted([source, i] { source->TrySetResult(i); });
    }
  }
  return task;
}

// Keeps an object owned by std::shared_ptr alive for the rest of a coroutine:
//   Task<void> Screen::LoadAsync() { auto self = KeepAlive(this); ... }
template <class T>
auto KeepAlive(T* object) {
  return std::static_pointer_cast<T>(object->shared_from_this());
}

// A one-slot (or n-slot) asynchronous semaphore; waiters are served first in,
// first out. Release wakes the next waiter synchronously.
class AsyncSemaphore {
 public:
  explicit AsyncSemaphore(int initialCount = 1, int maxCount = 1);
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  Task<void> WaitAsync(CancellationToken token = {});
  // Takes a slot when one is free, without waiting.
  bool TryWait();
  void Release();
  int CurrentCount() const { return count_; }
  std::size_t WaitingCount() const { return waiters_.size(); }

 private:
  struct Waiter {
    std::shared_ptr<TaskCompletionSource<void>> source;
    CancellationRegistration registration;
  };
  int count_;
  int maxCount_;
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace engine
