/*
 * Holds one process-wide list of callbacks behind a mutex, plus the id of the main thread. Drain
 * runs the callbacks on whichever thread calls it.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

std::atomic<std::thread::id>& MainId() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

}  // namespace

void MainThreadDispatcher::EnqueueOnMainThread(std::function<void()> action) {
  // An empty function would throw when Drain invoked it, so it is dropped here.
  if (!action) return;
  auto& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    auto& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    // Swapping the list out lets the actions run unlocked. An action that enqueues another would
    // otherwise block on the mutex its own thread holds.
    batch.swap(queue.actions);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

std::size_t MainThreadDispatcher::PendingCount() {
  auto& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  return queue.actions.size();
}

void MainThreadDispatcher::Clear() {
  auto& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.actions.clear();
}

bool MainThreadDispatcher::IsMainThread() { return std::this_thread::get_id() == MainId().load(); }
void MainThreadDispatcher::SetMainThread(std::thread::id id) { MainId() = id; }

}  // namespace engine
