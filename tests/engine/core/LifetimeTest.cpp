// The engine's lifetime rule for objects whose tasks can outlive their owner's
// interest: they are held by shared_ptr, their coroutines keep them alive with
// KeepAlive(this), and their owner cancels their work when it lets them go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "support/EngineTest.h"

namespace {

using engine::Task;

class ScreenLike : public std::enable_shared_from_this<ScreenLike> {
 public:
  explicit ScreenLike(std::vector<std::string>& trace) : trace_(trace) {}
  ~ScreenLike() { trace_.push_back("freed"); }

  Task<void> LoadAsync() {
    auto self = engine::KeepAlive(this);
    trace_.push_back("waiting");
    try {
      co_await engine::Delay(1000, cancel_.Token());
      loaded_ = true;
      trace_.push_back("loaded");
    } catch (const engine::OperationCanceledException&) {
      // Still a live object here: its members can be read safely.
      trace_.push_back(loaded_ ? "late" : "cancelled");
    }
  }

  void Close() { cancel_.Cancel(); }

 private:
  std::vector<std::string>& trace_;
  engine::CancellationTokenSource cancel_;
  bool loaded_ = false;
};

class LifetimeTest : public velmora::testing::EngineTest {};

TEST_F(LifetimeTest, ClosingAnOwnerWhileItsTaskWaitsNeverTouchesFreedMemory) {
  std::vector<std::string> trace;
  auto screen = std::make_shared<ScreenLike>(trace);
  std::weak_ptr<ScreenLike> watch = screen;
  auto task = screen->LoadAsync();
  screen->Close();
  screen.reset();
  EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "cancelled", "freed"}));
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  Seconds(2.0);
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(LifetimeTest, DroppingAnOwnerWithoutClosingKeepsItUntilItsTaskEnds) {
  std::vector<std::string> trace;
  auto screen = std::make_shared<ScreenLike>(trace);
  std::weak_ptr<ScreenLike> watch = screen;
  screen->LoadAsync();
  screen.reset();
  EXPECT_FALSE(watch.expired());
  Seconds(1.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "loaded", "freed"}));
  EXPECT_TRUE(watch.expired());
}

TEST_F(LifetimeTest, OwnerKeptOnlyByItsTaskMayEndInsideItsOwnClose) {
  std::vector<std::string> trace;
  auto screen = std::make_shared<ScreenLike>(trace);
  std::weak_ptr<ScreenLike> watch = screen;
  auto task = screen->LoadAsync();
  ScreenLike* raw = screen.get();
  screen.reset();
  raw->Close();  // the object is freed while its own Close runs
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "cancelled", "freed"}));
}

}  // namespace
