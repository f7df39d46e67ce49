/*
 * Checks how the engine's worker pool runs jobs and hands their outcomes back. Jobs run on pool
 * threads, while their tasks complete on the main thread when a frame is run, or at once when
 * cancelled. To make timing predictable the tests fill the pool with jobs blocked on a shared
 * future, so that further work has to queue, and then release them through the promise. Flags that
 * jobs write are atomics, since two threads touch them.
 */
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/EngineTest.h"

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Task;
using engine::WorkerPool;

class WorkerPoolTest : public velmora::testing::EngineTest {
 protected:
  // Asks the engine on each call, so after RestartEngine it yields the new pool, not the old one.
  WorkerPool& Pool() { return Engine().Workers(); }

  // A job that waits until the test lets it go, occupying one thread; it
  // counts in `finished` when it ends.
  Task<void> Blocker(std::shared_future<void> release, std::atomic<int>* started = nullptr,
                     std::atomic<int>* finished = nullptr) {
    // The future is captured by value, giving each job its own copy; the two counters are raw
    // pointers and must outlive the job's use of them.
    return Pool().RunAsync<void>([release, started, finished](const CancellationToken&) {
      if (started) ++*started;
      release.wait();
      if (finished) ++*finished;
    });
  }
  // A blocker on every thread, each running, until `release` is set.
  std::vector<Task<void>> OccupyEveryThread(std::shared_future<void> release, std::atomic<int>* finished = nullptr) {
    // A local is enough here: the loop below returns only after each blocker has made its one
    // increment. As a blocker then holds its thread, a count equal to ThreadCount means none is
    // free.
    std::atomic<int> started = 0;
    std::vector<Task<void>> blockers;
    for (std::size_t i = 0; i < Pool().ThreadCount(); ++i) blockers.push_back(Blocker(release, &started, finished));
    while (started.load() < static_cast<int>(Pool().ThreadCount())) std::this_thread::yield();
    return blockers;
  }
};

TEST_F(WorkerPoolTest, JobsRunOffTheMainThreadAndTheirOutcomeArrivesOnItInTheNextFrame) {
  const auto mainThread = std::this_thread::get_id();
  auto value = Pool().RunAsync<std::thread::id>([](const CancellationToken&) { return std::this_thread::get_id(); });
  auto failing = Pool().RunAsync<int>([](const CancellationToken&) -> int { throw std::runtime_error("unreadable"); });
  std::thread::id resumedOn;
  auto awaitValue = [&]() -> Task<void> {
    co_await value;
    resumedOn = std::this_thread::get_id();
  };
  auto awaiting = awaitValue();

  Pool().WaitIdle();
  EXPECT_FALSE(value.IsCompleted()) << "nothing completes on a worker";
  // One frame delivers the outcomes that WaitIdle left pending.
  Frames(1);
  ASSERT_TRUE(value.IsCompletedSuccessfully());
  EXPECT_NE(value.Result(), mainThread);
  EXPECT_EQ(resumedOn, mainThread);
  ASSERT_TRUE(failing.IsFaulted());
  // The exception thrown on the worker is kept in the task and thrown again by Result.
  EXPECT_THROW(failing.Result(), std::runtime_error);
  EXPECT_TRUE(awaiting.IsCompletedSuccessfully());
}

TEST_F(WorkerPoolTest, ACancelledTokenEndsTheTaskAtOnceAndAQueuedJobNeverRuns) {
  std::promise<void> gate;
  std::shared_future<void> release = gate.get_future().share();
  // With no thread free, the job below cannot start before it is cancelled.
  auto blockers = OccupyEveryThread(release);

  CancellationTokenSource queuedSource;
  CancellationTokenSource runningSource;
  std::atomic<bool> queuedRan = false;
  auto queued = Pool().RunAsync<int>(
      [&](const CancellationToken&) {
        queuedRan = true;
        return 1;
      },
      queuedSource.Token());
  queuedSource.Cancel();
  EXPECT_TRUE(queued.IsCanceled()) << "cancelled while waiting in the queue";

  gate.set_value();
  // Gives the freed threads the chance to take the cancelled job; without this the check below
  // would pass even if the job were merely late.
  SettleWorkers();
  EXPECT_FALSE(queuedRan.load());

  // Cancelled while running: the task ends at once, the job sees its token.
  std::promise<void> second;
  // A promise can be set only once and the first is spent, so this job waits on a second.
  std::shared_future<void> secondRelease = second.get_future().share();
  std::atomic<bool> sawCancel = false;
  std::atomic<bool> running = false;
  auto watching = Pool().RunAsync<int>(
      [&, secondRelease](const CancellationToken& token) {
        running = true;
        secondRelease.wait();
        // Read after the release, which the test sends only after Cancel, so the result does not
        // depend on timing.
        sawCancel = token.IsCancellationRequested();
        return 2;
      },
      runningSource.Token());
  while (!running.load()) std::this_thread::yield();
  // The job is known to be running by now, so this cancels a running job and not a queued one.
  runningSource.Cancel();
  EXPECT_TRUE(watching.IsCanceled());
  second.set_value();
  SettleWorkers();
  EXPECT_TRUE(sawCancel.load());
  EXPECT_TRUE(watching.IsCanceled()) << "the late result is dropped";
  EXPECT_TRUE(Pool().RunAsync<int>([](const CancellationToken&) { return 3; }, runningSource.Token()).IsCanceled())
      << "an already cancelled token queues nothing";
}

TEST_F(WorkerPoolTest, ShutdownWaitsForRunningJobsDropsQueuedOnesAndEndsEveryTask) {
  std::promise<void> gate;
  std::shared_future<void> release = gate.get_future().share();
  std::atomic<int> finished = 0;
  auto blockers = OccupyEveryThread(release, &finished);
  const int running = static_cast<int>(Pool().ThreadCount());
  std::atomic<bool> queuedRan = false;
  auto queued = Pool().RunAsync<int>([&](const CancellationToken&) {
    queuedRan = true;
    return 1;
  });
  // The running jobs are let go only once the shutdown has begun stopping
  // the pool (and a moment later, so that a shutdown that did not wait
  // would be past them).
  WorkerPool* stopping = &Pool();
  // Uses a pointer taken before the restart, as Pool() would later give the new pool. The old pool
  // cannot finish stopping while its jobs are blocked, so it still exists while this loop polls
  // it.
  std::thread releaser([&] {
    while (!stopping->IsStopped()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.set_value();
  });
  bool resumedAfterShutdown = false;
  auto awaitQueued = [&]() -> Task<void> {
    try {
      co_await queued;
    } catch (const engine::OperationCanceledException&) {
      // Cancellation reaches the awaiting coroutine as an exception thrown from co_await.
      resumedAfterShutdown = true;
    }
  };
  auto waiter = awaitQueued();

  RestartEngine();
  // Read before the join: by the time the releaser has ended, jobs that the shutdown had not
  // waited for could have finished and hidden the fault.
  const int finishedAtShutdown = finished.load();
  releaser.join();
  EXPECT_EQ(finishedAtShutdown, running) << "the shutdown waited for the running jobs";
  EXPECT_FALSE(queuedRan.load()) << "queued work does not run at shutdown";
  EXPECT_TRUE(queued.IsCanceled());
  EXPECT_TRUE(resumedAfterShutdown) << "the awaiting coroutine unwound";
  for (auto& blocker : blockers) EXPECT_TRUE(blocker.IsCompletedSuccessfully()) << "running work was waited for";
  auto fresh = Pool().RunAsync<int>([](const CancellationToken&) { return 7; });
  SettleWorkers();
  ASSERT_TRUE(fresh.IsCompletedSuccessfully()) << "the new runtime has a pool of its own";
  EXPECT_EQ(fresh.Result(), 7);
}

}  // namespace
