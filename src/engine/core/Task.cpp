/*
 * Builds delays, next-frame waits and semaphore waits on completion sources, and joins tasks with
 * a coroutine. Completing a source resumes its awaiters inside that same call, so the code here
 * settles its own state first and completes last.
 */
#include "engine/core/Task.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {

void ReportUnobservedTaskException(std::exception_ptr error) {
  Debug::LogError("A task failed and nobody observed it: " + Debug::DescribeException(error));
}

// The type of a stored exception can only be tested by rethrowing it; derived cancellation types
// match too.
bool IsCancellation(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace detail

namespace {

// A pending delay: completed by its timer or by its token, whichever is first.
struct DelayOperation {
  TaskCompletionSource<void> source;
  TimerHandle timer;
  CancellationRegistration registration;
};

}  // namespace

Task<void> Delay(int milliseconds, CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (milliseconds == 0 || milliseconds < -1) return CompletedTask();
  auto operation = std::make_shared<DelayOperation>();
  auto task = operation->source.GetTask();
  auto& runtime = Runtime::Current();
  if (milliseconds > 0) {
    operation->timer =
        runtime.Timers().Schedule(runtime.UnscaledTime() + milliseconds / 1000.0, [operation] {
          // Let go of the token before completing, because the awaiter runs inside TrySetResult
          // and may cancel that token itself.
          operation->registration.Dispose();
          operation->source.TrySetResult();
        });
  }
  if (token.CanBeCanceled()) {
    // The token holds the operation only while it may still cancel it; an
    // infinite delay is kept alive by its token alone.
    std::weak_ptr<DelayOperation> weak = operation;
    std::shared_ptr<DelayOperation> strong = milliseconds == -1 ? operation : nullptr;
    operation->registration = token.Register([weak, strong] {
      // The locked pointer keeps the operation alive even if cancelling the timer drops the
      // timer's own reference.
      if (auto op = weak.lock()) {
        op->timer.Cancel();
        op->source.TrySetCanceled();
      }
    });
  }
  return task;
}

// Rounds to the nearest millisecond: 0.0004 s gives 0.9, cut to 0, which completes at once.
Task<void> DelaySeconds(double seconds, CancellationToken token) {
  return Delay(static_cast<int>(seconds * 1000.0 + 0.5), token);
}

Task<void> Yield() {
  auto source = std::make_shared<TaskCompletionSource<void>>();
  auto task = source->GetTask();
  // The posted callback is the source's only owner, so if it is dropped without running, the task
  // ends as canceled.
  Runtime::Current().PostNextFrame([source] { source->TrySetResult(); });
  return task;
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  detail::FirstFailure failure;
  for (auto& task : tasks) {
    try {
      // Awaiting in order still waits for all of them, and going on after a failure marks each
      // later failure as observed.
      co_await task;
    } catch (...) {
      failure.Record(std::current_exception());
    }
  }
  failure.RethrowIfAny();
}

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount) : count_(initialCount), maxCount_(maxCount) {
  if (initialCount < 0 || maxCount < 1 || initialCount > maxCount) {
    throw std::invalid_argument("AsyncSemaphore counts out of range.");
  }
}

bool AsyncSemaphore::TryWait() {
  // A newcomer may not overtake callers already queued.
  if (count_ > 0 && waiters_.empty()) {
    --count_;
    return true;
  }
  return false;
}

Task<void> AsyncSemaphore::WaitAsync(CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (TryWait()) return CompletedTask();
  auto waiter = std::make_shared<Waiter>();
  waiter->source = std::make_shared<TaskCompletionSource<void>>();
  auto task = waiter->source->GetTask();
  waiters_.push_back(waiter);
  if (token.CanBeCanceled()) {
    std::weak_ptr<Waiter> weak = waiter;
    waiter->registration = token.Register([this, weak] {
      // The queue owns the waiter, so the lock fails once the waiter has been served or the
      // semaphore is gone, and this is not touched.
      auto w = weak.lock();
      if (!w) return;
      auto it = std::find(waiters_.begin(), waiters_.end(), w);
      if (it == waiters_.end()) return;
      waiters_.erase(it);
      w->source->TrySetCanceled();
    });
  }
  return task;
}

// With waiters queued, the slot goes straight to the oldest and count_ stays as it is: at count 0
// with one waiter, the first Release wakes it and the second raises the count to 1.
void AsyncSemaphore::Release() {
  if (!waiters_.empty()) {
    auto next = waiters_.front();
    // Dequeue before completing, since the resumed waiter may call Release or WaitAsync again from
    // inside TrySetResult.
    waiters_.erase(waiters_.begin());
    next->registration.Dispose();
    next->source->TrySetResult();
    return;
  }
  if (count_ >= maxCount_) throw std::logic_error("AsyncSemaphore released more often than taken.");
  ++count_;
}

}  // namespace engine
