#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/TimerQueue.h"

namespace engine {

namespace detail {

// Shared state of a cancellation source and its tokens.
struct CancellationState {
  std::mutex mutex;
  std::atomic<bool> cancelled{false};
  std::uint64_t nextId = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;

  std::uint64_t Add(std::function<void()> callback);
  void Remove(std::uint64_t id);
  // Marks the state cancelled and runs the callbacks, newest first. Returns
  // false when it was cancelled already.
  bool Cancel();
};

}  // namespace detail

// Unregisters a cancellation callback when destroyed (or on Dispose).
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

// A view of a cancellation source: tells whether cancellation was requested.
// A default token (None) is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

  static CancellationToken None() { return CancellationToken(); }

  bool IsCancellationRequested() const { return state_ && state_->cancelled.load(); }
  bool CanBeCanceled() const { return state_ != nullptr; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }

  // Runs the callback when cancellation is requested; at once when it was
  // requested already. The callback stays registered while the returned
  // registration lives.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

  bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

// Owner of a cancellation: Cancel() requests it for every token handed out.
// Move-only; moving a new source into a variable disposes the old one
// (without cancelling it). Destroying a source does not cancel it either,
// matching a garbage-collected source that is simply dropped.
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source that cancels itself after `milliseconds` of unscaled time.
  explicit CancellationTokenSource(int milliseconds);
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
  CancellationTokenSource(CancellationTokenSource&& other) noexcept;
  CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
  ~CancellationTokenSource();

  // A source cancelled when any of the given tokens is.
  static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
  static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_ && state_->cancelled.load(); }

  // Requests cancellation; callbacks run synchronously before it returns. A
  // callback that throws is logged; the others still run. Does nothing after
  // Dispose.
  void Cancel();
  // Cancels after `milliseconds` of unscaled engine time (replacing an earlier
  // timer); 0 or less cancels at once.
  void CancelAfter(int milliseconds);
  // Detaches from linked tokens and timers; later Cancel calls do nothing.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  std::shared_ptr<detail::CancellationState> state_;
  std::vector<CancellationRegistration> links_;
  TimerHandle timer_;
  bool disposed_ = false;
};

}  // namespace engine
