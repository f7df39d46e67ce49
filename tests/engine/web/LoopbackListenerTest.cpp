#include <gtest/gtest.h>

#include <chrono>

#include "engine/web/LoopbackListener.h"
#include "engine/web/WebRequest.h"
#include "support/WebTest.h"

namespace {

using engine::LoopbackListener;
using engine::LoopbackWaitResult;
using engine::LoopbackWaitStatus;
using engine::WebRequest;
using engine::WebRequestResult;

class LoopbackListenerTest : public velmora::testing::EngineTest {
 protected:
  bool UntilReal(const std::function<bool()>& predicate, double seconds = 10.0) {
    return velmora::testing::RunFramesUntil(Engine(), predicate, seconds);
  }
  std::string At(const LoopbackListener& listener, const std::string& rest) const {
    return "http://127.0.0.1:" + std::to_string(listener.Port()) + rest;
  }
};

TEST_F(LoopbackListenerTest, ServesOneRequestWithItsQueryAndTheCallersPage) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/callback/")) << listener.LastError();
  EXPECT_GT(listener.Port(), 0);
  EXPECT_EQ(listener.Prefix(), At(listener, "/callback/"));
  auto wait = listener.WaitForRequestAsync(120'000);

  // Outside the prefix: 404, and the wait goes on.
  auto favicon = WebRequest::Get(At(listener, "/favicon.ico"));
  auto faviconTask = favicon.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return faviconTask.IsCompleted(); }));
  EXPECT_EQ(favicon.ResponseCode(), 404);
  EXPECT_FALSE(wait.IsCompleted());

  auto browser = WebRequest::Get(At(listener, "/callback/?code=a%2Fb+c&state=xyz&error="));
  auto browserTask = browser.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return wait.IsCompleted(); }));
  LoopbackWaitResult result = wait.Result();
  ASSERT_EQ(result.status, LoopbackWaitStatus::Received);
  EXPECT_EQ(result.request->Path(), "/callback/");
  EXPECT_EQ(result.request->QueryValue("code"), "a/b c");
  EXPECT_EQ(result.request->QueryValue("state"), "xyz");
  EXPECT_EQ(result.request->QueryValue("error"), "");
  EXPECT_EQ(result.request->QueryValue("missing"), std::nullopt);
  EXPECT_FALSE(browserTask.IsCompleted());  // the browser waits for the page

  result.request->Respond("<html><body>Вход выполнен</body></html>");
  ASSERT_TRUE(UntilReal([&] { return browserTask.IsCompleted(); }));
  EXPECT_EQ(browser.Result(), WebRequestResult::Success);
  EXPECT_EQ(browser.Text(), "<html><body>Вход выполнен</body></html>");
  EXPECT_EQ(browser.GetResponseHeader("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(browser.GetResponseHeader("Cache-Control"), "no-store");
}

TEST_F(LoopbackListenerTest, BusyPortIsRefusedAtOnceAndFreeAgainAfterStop) {
  LoopbackListener first;
  ASSERT_TRUE(first.Start("http://127.0.0.1:0/a/"));
  const int port = first.Port();
  const std::string prefix = "http://localhost:" + std::to_string(port) + "/b/";

  LoopbackListener second;
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.Start(prefix));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_NE(second.LastError().find("Address already in use"), std::string::npos) << second.LastError();
  EXPECT_FALSE(second.IsListening());
  auto notListening = second.WaitForRequestAsync(1000);
  ASSERT_TRUE(notListening.IsCompleted());
  EXPECT_EQ(notListening.Result().status, LoopbackWaitStatus::NotListening);

  first.Stop();
  EXPECT_TRUE(second.Start(prefix)) << second.LastError();
  EXPECT_EQ(second.Port(), port);
}

TEST_F(LoopbackListenerTest, TimeOutIsReportedInEngineTimeAndTheListenerCanWaitAgain) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  auto wait = listener.WaitForRequestAsync(120'000);
  Seconds(119.5);
  EXPECT_FALSE(wait.IsCompleted());
  Seconds(1.0);
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_EQ(wait.Result().status, LoopbackWaitStatus::TimedOut);
  EXPECT_EQ(wait.Result().request, nullptr);

  // A request that arrives while nobody waits is kept for the next wait.
  auto browser = WebRequest::Get(At(listener, "/cb/?code=late"));
  auto browserTask = browser.SendAsync();
  UntilReal([] { return false; }, 0.3);  // the request reaches the listener meanwhile
  auto next = listener.WaitForRequestAsync(120'000);
  ASSERT_TRUE(UntilReal([&] { return next.IsCompleted(); }));
  ASSERT_EQ(next.Result().status, LoopbackWaitStatus::Received);
  EXPECT_EQ(next.Result().request->QueryValue("code"), "late");
  next.Result().request->Respond("ok");
  ASSERT_TRUE(UntilReal([&] { return browserTask.IsCompleted(); }));
  EXPECT_EQ(browser.Text(), "ok");
}

TEST_F(LoopbackListenerTest, OneWaitAtATimeAndStopOrCancelEndTheWait) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  auto first = listener.WaitForRequestAsync(120'000);
  auto second = listener.WaitForRequestAsync(120'000);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result().status, LoopbackWaitStatus::Busy);
  EXPECT_FALSE(first.IsCompleted());
  listener.Stop();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.Result().status, LoopbackWaitStatus::Stopped);

  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  engine::CancellationTokenSource cancel;
  auto cancelled = listener.WaitForRequestAsync(120'000, cancel.Token());
  cancel.Cancel();
  EXPECT_TRUE(cancelled.IsCanceled());
  auto again = listener.WaitForRequestAsync(0);  // the slot is free again
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.Result().status, LoopbackWaitStatus::TimedOut);
}

TEST_F(LoopbackListenerTest, OnlyLoopbackHttpPrefixesAreAccepted) {
  LoopbackListener listener;
  for (const char* prefix : {"http://0.0.0.0:0/cb/", "http://example.com:0/cb/", "https://127.0.0.1:0/cb/",
                             "http://127.0.0.1:99999/cb/", "http://127.0.0.1:x/"}) {
    EXPECT_FALSE(listener.Start(prefix)) << prefix;
    EXPECT_FALSE(listener.LastError().empty());
  }
}

}  // namespace
