#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Task.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora::testing {
namespace {

class SamplePresenter : public ScreenPresenter {
 public:
  using ScreenPresenter::ScreenPresenter;
  int disposed = 0;

 protected:
  void OnDispose() override { ++disposed; }
};

class ScreenPresenterTest : public EngineTest {
 protected:
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<SamplePresenter> presenter_ = std::make_shared<SamplePresenter>(nullptr, log_);
};

engine::Task<void> FailLater(engine::CancellationToken token) {
  co_await engine::Delay(100, token);
  throw std::runtime_error("the server said no");
}

TEST_F(ScreenPresenterTest, RunSafeAsyncAlwaysCompletesAndLogsOnlyRealFailures) {
  struct Case {
    const char* name;
    std::function<engine::Task<void>()> operation;
    bool logsError;
  };
  const Case cases[] = {
      {"cancelled", [] { return engine::FromException(std::make_exception_ptr(engine::OperationCanceledException())); },
       false},
      {"task cancelled", [] { return engine::FromCanceled(); }, false},
      {"throws", []() -> engine::Task<void> { throw std::runtime_error("broken"); }, true},
      {"returns no task", [] { return engine::Task<void>(); }, true},
      {"no operation", nullptr, true},
      {"succeeds", [] { return engine::CompletedTask(); }, false},
  };
  for (const auto& c : cases) {
    log_->lines.clear();
    auto task = presenter_->RunSafeAsync(c.operation, "LoadThings");
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.name;
    ASSERT_EQ(log_->Errors().size(), c.logsError ? 1u : 0u) << c.name;
    EXPECT_EQ(log_->lines.size(), log_->Errors().size()) << c.name << ": nothing else is logged";
    if (c.logsError) {
      const auto line = log_->Errors().front();
      EXPECT_NE(line.message.find("SamplePresenter"), std::string::npos) << line.message;
      EXPECT_NE(line.message.find("LoadThings"), std::string::npos) << line.message;
      EXPECT_EQ(line.member, "RunSafeAsync");
    }
  }
}

TEST_F(ScreenPresenterTest, ALaterFailureIsLoggedWithItsTextAndDisposalCancelsQuietly) {
  auto failing = presenter_->RunSafeAsync([this] { return FailLater(presenter_->DisposalToken()); }, "Refresh");
  EXPECT_FALSE(failing.IsCompleted());
  Seconds(0.2);
  ASSERT_TRUE(failing.IsCompletedSuccessfully());
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("std::runtime_error: the server said no"), std::string::npos)
      << log_->Errors()[0].message;

  log_->lines.clear();
  auto cancelled = presenter_->RunSafeAsync([this] { return FailLater(presenter_->DisposalToken()); }, "Refresh");
  presenter_->Dispose();
  presenter_->Dispose();
  EXPECT_EQ(presenter_->disposed, 1) << "OnDispose runs once";
  EXPECT_TRUE(cancelled.IsCompletedSuccessfully());
  EXPECT_TRUE(log_->lines.empty());
}

}  // namespace
}  // namespace velmora::testing
