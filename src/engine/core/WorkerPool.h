#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Task.h"

namespace engine {

// A few threads for work that must not hold up a frame: reading, decoding
// and writing files. Jobs start in the order they were queued as threads
// become free; their outcome comes back on the main thread.
//
//   auto bytes = co_await WorkerPool::Current().RunAsync<std::optional<Bytes>>(
//       [path](const CancellationToken&) { return files::ReadAllBytes(path); }, token);
//
// Rules:
//  - A job works only on what it was given (copies, or objects nothing else
//    touches until its task completes). It never uses the scene, the
//    preferences, engine objects in use or any other main-thread state.
//  - RunAsync's task completes on the main thread (in the frame after the job
//    ended) with the job's result or exception. A token cancelled before the
//    job starts means it never runs; cancelled while it runs, the task ends
//    canceled at once and the job's result is dropped. A long job may watch
//    the token it is handed (reading it is safe on any thread).
//  - Post queues a job whose outcome nobody waits for (writes); exceptions
//    leaving it are logged.
//  - The runtime owns one pool (Current()), started on first use. At
//    shutdown queued jobs are dropped (their tasks end canceled) and running
//    ones are waited for, before the runtime's last main-thread actions: every
//    task ends while the scene still exists.
class WorkerPool {
 public:
  static constexpr std::size_t kDefaultThreads = 2;

  explicit WorkerPool(std::size_t threadCount = kDefaultThreads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Stop().
  ~WorkerPool();

  // The current runtime's pool.
  static WorkerPool& Current();

  template <class T>
  Task<T> RunAsync(std::function<T(const CancellationToken&)> job, CancellationToken token = {});

  void Post(std::function<void()> job);

  // Drops the queued jobs and waits for the running ones; later jobs are
  // refused (RunAsync gives a canceled task, Post drops them). Main thread,
  // once (later calls do nothing).
  void Stop();
  bool IsStopped() const;

  // Blocks until no job is queued or running (tests, and owners that must
  // see their writes on disk).
  void WaitIdle();

  std::size_t ThreadCount() const { return threads_.size(); }
  std::size_t QueuedCount() const;
  std::size_t RunningCount() const;

 private:
  struct Job {
    std::function<void()> run;
    CancellationToken token;
  };
  bool Enqueue(Job job);
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

template <class T>
Task<T> WorkerPool::RunAsync(std::function<T(const CancellationToken&)> job, CancellationToken token) {
  if (token.IsCancellationRequested() || IsStopped()) return FromCanceled<T>();
  // Main-thread side: the completion source and the cancellation callback.
  // The job carries it to the main thread and the pool hands every job back
  // there to be destroyed, so none of it is touched on a worker.
  struct Completion {
    TaskCompletionSource<T> source;
    CancellationRegistration registration;
  };
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
  auto completion = std::make_shared<Completion>();
  auto task = completion->source.GetTask();
  std::weak_ptr<Completion> weak = completion;
  completion->registration = token.Register([weak] {
    if (auto alive = weak.lock()) alive->source.TrySetCanceled();
  });
  Job queued{[completion, job = std::move(job), token] {
               auto value = std::make_shared<std::optional<Stored>>();
               std::exception_ptr error;
               try {
                 if constexpr (std::is_void_v<T>) {
                   job(token);
                   value->emplace(true);
                 } else {
                   value->emplace(job(token));
                 }
               } catch (...) {
                 error = std::current_exception();
               }
               MainThreadDispatcher::EnqueueOnMainThread([completion, value, error] {
                 completion->registration.Dispose();
                 if (error) {
                   completion->source.TrySetException(error);
                 } else if constexpr (std::is_void_v<T>) {
                   completion->source.TrySetResult();
                 } else {
                   completion->source.TrySetResult(std::move(**value));
                 }
               });
             },
             token};
  if (!Enqueue(std::move(queued))) return FromCanceled<T>();
  return task;
}

}  // namespace engine
