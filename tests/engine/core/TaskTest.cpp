/*
 * Runs coroutine tasks against an engine whose clock moves only when a test steps it, so waits of
 * seconds or minutes finish at once and in a repeatable order. A task runs its body at the call,
 * up to the first wait that is not ready. Later steps resume it from engine frames, or directly
 * inside the call that completes or cancels what it waits for. The tests then read the task's end
 * state (completed, faulted or cancelled) and the console, where a failure that nobody observed is
 * logged.
 */
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

using engine::CancellationTokenSource;
using engine::Delay;
using engine::Task;
using engine::TaskCompletionSource;

// Adds no state of its own; it only gives these tests their suite name.
class TaskTest : public velmora::testing::EngineTest {};

// Takes its arguments by value, so they live in the coroutine frame and stay valid after the call
// returns.
Task<int> AddLaterNoTrace(int ms, int value) {
  co_await Delay(ms);
  co_return value;
}

// Keeps a reference to the trace across the wait, so the vector must outlive the task.
Task<int> AddLater(std::vector<std::string>& trace, int ms, int value) {
  trace.push_back("start " + std::to_string(value));
  co_await Delay(ms);
  trace.push_back("end " + std::to_string(value));
  co_return value;
}

TEST_F(TaskTest, StartsEagerlyAndResumesInOrderOnTheSimulatedClock) {
  std::vector<std::string> trace;
  // The lambda is a named local because a coroutine reads its captures through the closure object,
  // which must still exist each time the body resumes.
  auto chainBody = [&]() -> Task<int> {
    int a = co_await AddLater(trace, 500, 1);
    int b = co_await AddLater(trace, 250, 2);
    co_return a + b;
  };
  auto chain = chainBody();
  // Eager: the first inner task has started before any frame ran.
  EXPECT_EQ(trace, (std::vector<std::string>{"start 1"}));
  EXPECT_FALSE(chain.IsCompleted());

  // Stops at 0.49 s, just short of the 500 ms wait; the next step reaches 0.51 s and passes it.
  // The second wait starts only then, and its 250 ms are over by 0.76 s.
  Seconds(0.49);
  EXPECT_EQ(trace.size(), 1u);
  Seconds(0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"start 1", "end 1", "start 2"}));
  Seconds(0.25);
  ASSERT_TRUE(chain.IsCompletedSuccessfully());
  EXPECT_EQ(chain.Result(), 3);
  EXPECT_NEAR(Engine().UnscaledTime(), 0.76, 1e-9);
}

TEST_F(TaskTest, LongWaitsCostNoWallTime) {
  // 900'000 ms is 900 simulated seconds; the limit of 1000 makes the test fail rather than loop on
  // if the wait never ends.
  auto wait = Delay(900'000);
  EXPECT_TRUE(Until([&] { return wait.IsCompleted(); }, 1000.0));
  EXPECT_GE(Engine().UnscaledTime(), 900.0 - 1e-6);
}

TEST_F(TaskTest, ExceptionsReachTheAwaiter) {
  auto failing = []() -> Task<int> {
    co_await Delay(10);
    throw std::runtime_error("boom");
  };
  std::string caught;
  auto outerBody = [&]() -> Task<void> {
    try {
      // The exception is thrown in a later frame, long after failing() returned, and surfaces here
      // at the await. Catching it counts as observing it, so the console stays empty.
      co_await failing();
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  };
  auto outer = outerBody();
  Seconds(0.1);
  EXPECT_TRUE(outer.IsCompletedSuccessfully());
  EXPECT_EQ(caught, "boom");
  EXPECT_TRUE(Console().Errors().empty());
}

TEST_F(TaskTest, CancellingADelayRaisesTheCancelledException) {
  CancellationTokenSource source;
  bool cancelled = false;
  auto taskBody = [&]() -> Task<void> {
    try {
      co_await Delay(5000, source.Token());
    } catch (const engine::OperationCanceledException&) {
      cancelled = true;
      // Rethrowing is what makes the task end as cancelled; swallowing the exception would let it
      // complete normally.
      throw;
    }
  };
  auto task = taskBody();
  Seconds(1.0);
  source.Cancel();
  // No frame runs between Cancel and this check, so the waiting body was resumed inside Cancel
  // itself.
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_THROW(task.Result(), engine::OperationCanceledException);
  // A cancelled task is not an unobserved failure.
  EXPECT_TRUE(Console().Errors().empty());
}

TEST_F(TaskTest, CancelAfterUsesTheEngineClock) {
  CancellationTokenSource source;
  source.CancelAfter(2000);
  // A delay of -1 has no end of its own, so only the token can finish it. The checks at 1.9 s and
  // 2.1 s bracket the 2000 ms limit.
  auto task = Delay(-1, source.Token());
  Seconds(1.9);
  EXPECT_FALSE(task.IsCompleted());
  Seconds(0.2);
  EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, ASecondCancelAfterReplacesTheFirst) {
  // A later time: the first one no longer cancels.
  CancellationTokenSource later;
  later.CancelAfter(1000);
  later.CancelAfter(3000);
  auto waiting = Delay(-1, later.Token());
  // An earlier time: it cancels before the first one would.
  CancellationTokenSource earlier;
  earlier.CancelAfter(3000);
  earlier.CancelAfter(1000);
  auto hurried = Delay(-1, earlier.Token());
  // At 1.1 s the replaced 1000 ms limit has passed without effect on the first source, while the
  // second has cancelled. The later steps check 2.9 s and 3.1 s, either side of the 3000 ms limit.
  Seconds(1.1);
  EXPECT_FALSE(waiting.IsCompleted());
  EXPECT_TRUE(hurried.IsCanceled());
  Seconds(1.8);
  EXPECT_FALSE(waiting.IsCompleted());
  Seconds(0.2);
  EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(TaskTest, LinkedSourcesFollowTheirParents) {
  CancellationTokenSource a;
  CancellationTokenSource b;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
  EXPECT_FALSE(linked.IsCancellationRequested());
  // One parent is enough to cancel the linked source. Cancellation goes from parent to child only,
  // so the other parent stays untouched.
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_FALSE(a.IsCancellationRequested());
}

TEST_F(TaskTest, UnobservedFailureIsLoggedAndNotFatal) {
  {
    // This body captures nothing, so it can go on running after the closure and the task handle
    // leave the scope.
    auto droppedBody = []() -> Task<void> {
      co_await Delay(10);
      throw std::runtime_error("nobody listens");
    };
    auto dropped = droppedBody();
  }
  // Dropping the handle neither stops the work nor logs anything; the report comes once the body
  // has thrown, after 10 ms.
  EXPECT_TRUE(Console().Errors().empty());
  Seconds(0.1);
  auto errors = Console().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nobody listens"), std::string::npos);
}

TEST_F(TaskTest, ForgottenTaskFailureIsNotReported) {
  auto taskBody = []() -> Task<void> {
    co_await Delay(10);
    throw std::runtime_error("expected");
  };
  auto task = taskBody();
  // Forget must come before the handle is dropped, since it marks the coming failure as one not to
  // report.
  task.Forget();
  task = {};
  Seconds(0.1);
  EXPECT_TRUE(Console().Errors().empty());
}

TEST_F(TaskTest, CompletionSourceResumesEveryAwaiter) {
  TaskCompletionSource<std::string> source;
  auto task = source.GetTask();
  std::vector<std::string> seen;
  // The name is taken by value because the argument string is gone before the body resumes.
  auto waiter = [&](std::string name) -> Task<void> { seen.push_back(name + ":" + co_await task); };
  auto first = waiter("a");
  auto second = waiter("b");
  // Both waiters resume inside this call, in the order they began to wait. A second result is
  // refused: TrySetResult returns false and SetResult throws.
  source.SetResult("x");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x"}));
  EXPECT_FALSE(source.TrySetResult("y"));
  EXPECT_THROW(source.SetResult("z"), std::logic_error);
}

TEST_F(TaskTest, AbandonedCompletionSourceCancelsItsTask) {
  auto source = std::make_unique<TaskCompletionSource<int>>();
  bool unwound = false;
  auto waitingBody = [&](Task<int> task) -> Task<void> {
    // Its destructor runs only when the coroutine frame unwinds, which shows that the locals of a
    // cancelled body are released.
    struct Flag {
      bool& value;
      ~Flag() { value = true; }
    } flag{unwound};
    co_await task;
  };
  auto waiting = waitingBody(source->GetTask());
  // Destroying the source with no result set cancels its task, so a waiter is not left suspended
  // for ever.
  source.reset();
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_TRUE(unwound);
}

TEST_F(TaskTest, WhenAllCollectsResultsAndReportsTheFirstFault) {
  // The second task ends first, at 10 ms against 30 ms, yet the results keep the order of the
  // input.
  auto all = engine::WhenAll(std::vector<Task<int>>{AddLaterNoTrace(30, 1), AddLaterNoTrace(10, 2)});
  Seconds(0.05);
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

  CancellationTokenSource cancel;
  auto fault = []() -> Task<void> {
    co_await Delay(20);
    throw std::runtime_error("fault");
  };
  // The cancellation comes first and the fault about 20 ms later, but the fault decides the
  // outcome. Cancelling the 1000 ms delay lets the group finish within the 50 ms step.
  auto mixed = engine::WhenAll(std::vector<Task<void>>{Delay(1000, cancel.Token()), fault(), Delay(5)});
  cancel.Cancel();
  Seconds(0.05);
  ASSERT_TRUE(mixed.IsFaulted());
  EXPECT_THROW(mixed.Result(), std::runtime_error);
}

TEST_F(TaskTest, WhenAnyAnswersTheFirstToFinish) {
  auto any = engine::WhenAny(std::vector<Task<void>>{Delay(300), Delay(100), Delay(200)});
  // 150 ms lies between the two shortest waits, so only the 100 ms one is done. The result is its
  // index in the input, 1.
  Seconds(0.15);
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result(), 1u);
}

TEST_F(TaskTest, YieldResumesInTheNextFrame) {
  std::vector<std::int64_t> frames;
  auto taskBody = [&]() -> Task<void> {
    // Runs at the call, before any frame, hence 0. Each yield then moves the body on by exactly
    // one frame.
    frames.push_back(Engine().FrameCount());
    co_await engine::Yield();
    frames.push_back(Engine().FrameCount());
    co_await engine::Yield();
    frames.push_back(Engine().FrameCount());
  };
  auto task = taskBody();
  Frames(3);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(TaskTest, SemaphoreServesWaitersFirstInFirstOut) {
  engine::AsyncSemaphore gate(1, 1);
  std::vector<int> order;
  auto worker = [&](int id) -> Task<void> {
    co_await gate.WaitAsync();
    order.push_back(id);
    co_await Delay(100);
    gate.Release();
  };
  auto a = worker(1);
  auto b = worker(2);
  auto c = worker(3);
  // The first worker took the only permit at the call; the other two are queued.
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(gate.WaitingCount(), 2u);
  // Three turns of 100 ms need about 300 ms; the rest allows for hand-offs that wait for a frame.
  Seconds(0.35);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST_F(TaskTest, SemaphoreWaitCanBeCancelled) {
  engine::AsyncSemaphore gate(0, 1);
  CancellationTokenSource source;
  auto wait = gate.WaitAsync(source.Token());
  source.Cancel();
  EXPECT_TRUE(wait.IsCanceled());
  // The cancelled waiter must leave the queue, or the next Release would give its permit to a wait
  // nobody holds and the count would stay 0.
  EXPECT_EQ(gate.WaitingCount(), 0u);
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST_F(TaskTest, AwaitingAnEmptyTaskThrows) {
  // The await throws inside the body, so the error is stored in the outer task and does not escape
  // from the call.
  auto body = []() -> Task<void> { co_await Task<void>(); };
  auto task = body();
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), engine::EmptyTaskError);
}

// A lambda with captures inside a co_await expression: some compilers free
// its closure twice. The sanitizer build runs this.
TEST_F(TaskTest, CapturingLambdaInsideAwaitExpression) {
  // Shared ownership makes a closure freed twice show up as a memory error, because the string's
  // count would drop once too often.
  auto owner = std::make_shared<std::string>("payload");
  std::string seen;
  auto taskBody = [&]() -> Task<void> {
    // The closure is a temporary that lives until the whole await expression ends, so the captured
    // owner is still valid after the delay.
    seen = co_await [owner](int ms) -> Task<std::string> {
      co_await Delay(ms);
      co_return *owner + "!";
    }(20);
  };
  auto task = taskBody();
  Seconds(0.05);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(seen, "payload!");
}

TEST_F(TaskTest, ShutdownUnwindsPendingWaits) {
  bool unwound = false;
  auto taskBody = [&]() -> Task<void> {
    struct Flag {
      bool& value;
      ~Flag() { value = true; }
    } flag{unwound};
    co_await Delay(60'000);
  };
  auto task = taskBody();
  // Restarting shuts the engine down while the 60 s wait is pending. The wait ends as cancelled,
  // so the body unwinds and its locals are destroyed.
  RestartEngine();
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
