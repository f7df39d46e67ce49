/*
 * Runs queued jobs on a fixed set of threads. Enqueue and Work meet at queue_, with running_ and
 * stopping_ guarded by the same mutex_; wake_ signals work or shutdown, idle_ signals that nothing
 * is left. After a worker finishes with a job, its closure travels to the main thread to be
 * destroyed.
 */
#include "engine/core/WorkerPool.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Jobs hold the main-thread side of their tasks; they are destroyed there.
void DestroyOnMainThread(std::function<void()> run) {
  if (!run) return;
  auto holder = std::make_shared<std::function<void()>>(std::move(run));
  // Clearing the function inside the action destroys its captures there, whichever thread lets go
  // of holder last.
  MainThreadDispatcher::EnqueueOnMainThread([holder] { *holder = nullptr; });
}

}  // namespace

WorkerPool::WorkerPool(std::size_t threadCount) {
  if (threadCount == 0) threadCount = 1;
  threads_.reserve(threadCount);
  // Threads may enter Work() at once; threads_ is declared last, so the mutex and queue already
  // exist.
  for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() { Stop(); }

WorkerPool& WorkerPool::Current() { return Runtime::Current().Workers(); }

void WorkerPool::Post(std::function<void()> job) {
  if (!job) return;
  Enqueue(Job{[job = std::move(job)] {
                // An exception leaving a thread's function would terminate the process.
                try {
                  job();
                } catch (...) {
                  Debug::LogException(std::current_exception());
                }
              },
              {}});
}

bool WorkerPool::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(job));
      wake_.notify_one();
      return true;
    }
  }
  return false;
}

void WorkerPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Waking with an empty queue can only mean stopping.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the lock that popped the job, so WaitIdle cannot miss it in between.
      ++running_;
    }
    if (!job.token.IsCancellationRequested()) job.run();
    DestroyOnMainThread(std::move(job.run));
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (running_ == 0 && queue_.empty()) idle_.notify_all();
    }
  }
}

void WorkerPool::Stop() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    dropped.swap(queue_);
    wake_.notify_all();
    idle_.notify_all();
  }
  // Joined without the lock, because finishing workers need mutex_ to update running_.
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
  // Dropping a job abandons its completion source: its task ends canceled.
  dropped.clear();
}

bool WorkerPool::IsStopped() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  // Calling this from a job would block forever, as that job is itself counted in running_.
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t WorkerPool::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::size_t WorkerPool::RunningCount() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace engine
