#pragma once

#include <functional>
#include <thread>

namespace engine {

// Runs actions on the engine's main thread. Any thread may enqueue; the
// runtime drains the queue once per frame, in the order the actions were
// enqueued. Actions enqueued while the queue is being drained run in the next
// frame. An action that throws is logged and the others still run.
class MainThreadDispatcher {
 public:
  static void EnqueueOnMainThread(std::function<void()> action);

  // Runs every action queued so far; the runtime calls this each frame.
  static void Drain();
  static std::size_t PendingCount();
  static void Clear();

  // The thread that created the current runtime (the first caller's thread
  // before any runtime exists).
  static bool IsMainThread();
  static void SetMainThread(std::thread::id id);
};

}  // namespace engine
