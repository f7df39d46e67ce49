#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace engine {

// A timer entry that can be cancelled before it fires.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
  void Cancel() {
    if (cancelled_) *cancelled_ = true;
  }
  bool Valid() const { return cancelled_ != nullptr; }

 private:
  std::shared_ptr<bool> cancelled_;
};

// Callbacks due at a point of the runtime's unscaled clock. The runtime runs
// the due ones once per frame, earliest first and, for equal times, in the
// order they were scheduled. Looking for due timers costs O(1) when none is
// due, so thousands of pending timers do not slow a frame down.
class TimerQueue {
 public:
  TimerHandle Schedule(double dueTime, std::function<void()> callback);

  // Runs every timer due at or before `now`, including timers that a callback
  // schedules for a time already reached. Returns how many ran.
  std::size_t RunDue(double now);

  std::size_t PendingCount() const { return heap_.size(); }
  double NextDueTime() const;

  // Drops every pending timer without running it.
  void Clear();

  // Removes and returns every pending callback (used at shutdown to cancel).
  std::vector<std::function<void()>> TakeAll();

 private:
  struct Entry {
    double due;
    std::uint64_t sequence;
    std::shared_ptr<bool> cancelled;
    std::function<void()> callback;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
