/*
 * Keeps callbacks in a heap ordered by due time and runs those whose time has come. Each entry
 * shares its cancelled flag with its handle, so cancelling only sets the flag and the entry stays
 * queued until popped.
 */
#include "engine/core/TimerQueue.h"

#include <limits>

#include "engine/core/Debug.h"

namespace engine {

TimerHandle TimerQueue::Schedule(double dueTime, std::function<void()> callback) {
  auto cancelled = std::make_shared<bool>(false);
  heap_.push(Entry{dueTime, nextSequence_++, cancelled, std::move(callback)});
  return TimerHandle(std::move(cancelled));
}

std::size_t TimerQueue::RunDue(double now) {
  std::size_t ran = 0;
  while (!heap_.empty() && heap_.top().due <= now) {
    // top() is const, hence the cast to move from it. Popping before the call lets the callback
    // schedule new timers.
    Entry entry = std::move(const_cast<Entry&>(heap_.top()));
    heap_.pop();
    if (*entry.cancelled) continue;
    *entry.cancelled = true;
    // A throwing callback is logged and counted, and later timers still run.
    try {
      entry.callback();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
    ++ran;
  }
  return ran;
}

// Infinity when empty; a cancelled entry at the top still counts.
double TimerQueue::NextDueTime() const {
  return heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.top().due;
}

void TimerQueue::Clear() {
  while (!heap_.empty()) heap_.pop();
}

std::vector<std::function<void()>> TimerQueue::TakeAll() {
  std::vector<std::function<void()>> callbacks;
  while (!heap_.empty()) {
    Entry entry = std::move(const_cast<Entry&>(heap_.top()));
    heap_.pop();
    if (!*entry.cancelled) callbacks.push_back(std::move(entry.callback));
  }
  return callbacks;
}

}  // namespace engine
