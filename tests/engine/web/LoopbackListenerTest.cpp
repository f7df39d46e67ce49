/*
 * Drives LoopbackListener as a browser would, with real HTTP requests and raw connections to a
 * port on this machine. A test starts the listener, takes a task from WaitForRequestAsync, sends a
 * request and runs frames until the wait hands that request over; the client's own task ends only
 * once the request is answered. Two clocks are in play: UntilReal runs frames for real time, which
 * sockets and threads need, while Seconds moves engine time, by which waits and answers expire.
 * The later tests count open files and threads of the whole process, so their baselines must be
 * taken before the thing being measured starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/web/LoopbackListener.h"
#include "engine/web/WebRequest.h"
#include "support/LocalHttpServer.h"
#include "support/RawConnection.h"
#include "support/WebTest.h"

namespace {

using engine::LoopbackListener;
using engine::LoopbackWaitResult;
using engine::LoopbackWaitStatus;
using engine::WebRequest;
using engine::WebRequestResult;

class LoopbackListenerTest : public velmora::testing::EngineTest {
 protected:
  // Runs frames until the predicate holds or the real seconds run out. The result tells which, so
  // callers assert on it unless they only want time to pass.
  bool UntilReal(const std::function<bool()>& predicate, double seconds = 10.0) {
    return velmora::testing::RunFramesUntil(Engine(), predicate, seconds);
  }
  // Reads the port from the listener because the tests start it on port 0, where the system picks
  // a free one.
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

  // The query covers the decoding rules: %2F becomes a slash and + a space, so code reads "a/b c".
  // "error=" is present but empty, which must stay distinct from a name that isn't there
  // (nullopt).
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
  // Same port but another host spelling and another path, so the refusal has to come from the port
  // being taken, not from equal prefixes.
  const std::string prefix = "http://localhost:" + std::to_string(port) + "/b/";

  LoopbackListener second;
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.Start(prefix));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_NE(second.LastError().find("Address already in use"), std::string::npos) << second.LastError();
  EXPECT_FALSE(second.IsListening());
  // Without a successful Start the wait completes before it is returned; no frame has to run.
  auto notListening = second.WaitForRequestAsync(1000);
  ASSERT_TRUE(notListening.IsCompleted());
  EXPECT_EQ(notListening.Result().status, LoopbackWaitStatus::NotListening);

  first.Stop();
  // The same object that failed to start is used again, so a failed Start must leave it able to
  // start later.
  EXPECT_TRUE(second.Start(prefix)) << second.LastError();
  EXPECT_EQ(second.Port(), port);
}

TEST_F(LoopbackListenerTest, TimeOutIsReportedInEngineTimeAndTheListenerCanWaitAgain) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  auto wait = listener.WaitForRequestAsync(120'000);
  // 119.5 s stays just under the 120 s limit and the next second passes it (120.5 s), which pins
  // the time-out between the two.
  Seconds(119.5);
  EXPECT_FALSE(wait.IsCompleted());
  Seconds(1.0);
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_EQ(wait.Result().status, LoopbackWaitStatus::TimedOut);
  EXPECT_EQ(wait.Result().request, nullptr);

  // A request that arrives while nobody waits is kept for the next wait.
  auto browser = WebRequest::Get(At(listener, "/cb/?code=late"));
  auto browserTask = browser.SendAsync();
  // The predicate never holds, so this simply runs frames for 0.3 real seconds; the false it
  // returns is expected.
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
  // The newcomer is turned away at once with Busy, and the wait already running keeps its place.
  auto second = listener.WaitForRequestAsync(120'000);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result().status, LoopbackWaitStatus::Busy);
  EXPECT_FALSE(first.IsCompleted());
  listener.Stop();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.Result().status, LoopbackWaitStatus::Stopped);

  // A stopped listener can be started again; the rest of the test uses it that way.
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  engine::CancellationTokenSource cancel;
  auto cancelled = listener.WaitForRequestAsync(120'000, cancel.Token());
  cancel.Cancel();
  // Cancelling ends the task itself as cancelled, unlike the other endings, which arrive as a
  // status in the result.
  EXPECT_TRUE(cancelled.IsCanceled());
  // A wait of 0 ms ends at once as TimedOut. Had the cancelled wait still held the slot, the
  // status would be Busy.
  auto again = listener.WaitForRequestAsync(0);  // the slot is free again
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.Result().status, LoopbackWaitStatus::TimedOut);
}

TEST_F(LoopbackListenerTest, ARequestNobodyAnswersIsAnswered503AtTheAnswerLimitAndNeverHandedOn) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  // Taken from the default limits in seconds, so the steps below follow if the limit changes.
  const double limit = engine::LoopbackLimits{}.answerMilliseconds / 1000.0;

  // Handed to a wait whose owner keeps it without answering.
  auto wait = listener.WaitForRequestAsync(120'000);
  auto kept = WebRequest::Get(At(listener, "/cb/?code=kept"));
  auto keptTask = kept.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return wait.IsCompleted(); }));
  auto request = wait.Result().request;
  // Half a second before the limit the client must still be waiting; the next step of 1.0 s goes
  // half a second past it.
  Seconds(limit - 0.5);
  EXPECT_FALSE(keptTask.IsCompleted());
  Seconds(1.0);
  // Engine time has already passed the limit, but the 503 still has to travel over a real socket,
  // hence frames in real time.
  ASSERT_TRUE(UntilReal([&] { return keptTask.IsCompleted(); }));
  EXPECT_EQ(kept.ResponseCode(), 503);
  EXPECT_TRUE(request->HasResponded()) << "the listener answered for its owner";
  // The owner may answer after the listener already has; the call must neither throw nor crash.
  request->Respond("too late");

  // Arrived while nobody waits, and no wait took it in time.
  auto stale = WebRequest::Get(At(listener, "/cb/?code=stale"));
  auto staleTask = stale.SendAsync();
  UntilReal([] { return false; }, 0.3);  // the request reaches the listener meanwhile
  Seconds(limit + 0.5);
  ASSERT_TRUE(UntilReal([&] { return staleTask.IsCompleted(); }));
  EXPECT_EQ(stale.ResponseCode(), 503);
  // If the expired request were still queued, this wait would receive it. Running 1.5 s past a 1 s
  // limit to TimedOut shows that it was dropped.
  auto next = listener.WaitForRequestAsync(1000);
  Seconds(1.5);
  ASSERT_TRUE(next.IsCompleted());
  EXPECT_EQ(next.Result().status, LoopbackWaitStatus::TimedOut);
}

// Other programs on the machine can connect too. A client that trickles its
// request in holds a thread only for the request time, and connections
// beyond the waiting list are not accepted.
TEST_F(LoopbackListenerTest, SlowAndSurplusConnectionsHoldNeitherThreadsNorFilesForLong) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  const engine::LoopbackLimits limits;
  UntilReal([] { return false; }, 0.05);  // the frames' own files are open
  // Counted after Start, so the listener's own socket is part of the baseline and only connections
  // add to it.
  const int filesBefore = velmora::testing::OpenFileCount();
  std::vector<std::unique_ptr<velmora::testing::TricklingClient>> slow;
  // One trickling client for each thread, so that all of them are occupied by unfinished requests.
  for (int i = 0; i < limits.threads; ++i) {
    slow.push_back(std::make_unique<velmora::testing::TricklingClient>(listener.Port(), "GET /cb/?code=slow HTTP/1.1\r\n"));
  }
  std::vector<std::unique_ptr<velmora::testing::RawConnection>> surplus;
  for (int i = 0; i < 40; ++i) surplus.push_back(std::make_unique<velmora::testing::RawConnection>(listener.Port()));
  const int clients = static_cast<int>(slow.size() + surplus.size());
  // Accepted: those on a thread, those waiting, and one the accepting thread holds.
  const int mostAccepted = limits.threads + limits.waitingConnections + 1;
  // Client and listener share this process, so an accepted connection shows up as two open files.
  // Taking away the clients' ends leaves those the listener accepted.
  auto accepted = [&] { return velmora::testing::OpenFileCount() - filesBefore - clients; };
  // Expected to be false: the count is watched on every frame for 1.5 s and may not exceed the
  // bound even once.
  EXPECT_FALSE(UntilReal([&] { return accepted() > mostAccepted; }, 1.5)) << accepted() << " accepted";

  auto wait = listener.WaitForRequestAsync(120'000);
  // Closing the surplus clients lets the real request get its turn; the slow ones stay connected
  // on purpose.
  surplus.clear();
  auto browser = WebRequest::Get(At(listener, "/cb/?code=real"));
  auto browserTask = browser.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return wait.IsCompleted(); })) << "the slow clients keep the threads";
  ASSERT_EQ(wait.Result().status, LoopbackWaitStatus::Received);
  EXPECT_EQ(wait.Result().request->QueryValue("code"), "real");
  wait.Result().request->Respond("ok");
  ASSERT_TRUE(UntilReal([&] { return browserTask.IsCompleted(); }));
  for (const auto& client : slow) EXPECT_TRUE(UntilReal([&] { return client->Closed(); })) << "cut off";
}

// Linux lists one entry per thread of the process in /proc/self/task, so the number of entries is
// the number of threads.
int ThreadCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                        std::filesystem::directory_iterator()));
}

// Stop ends the listener's threads before it returns, whatever holds them:
// a connection that sends nothing, and a request handed to the main thread
// that nobody answers. Nothing of the listener is left running (to be
// joined at exit, or to outlive the program's end).
TEST_F(LoopbackListenerTest, StopEndsEveryThreadOfTheListenerBeforeItReturns) {
  // Sending any request starts the web driver's thread, even one to a refused address. Doing it
  // before the count keeps that thread from being taken for one of the listener's.
  auto warm = WebRequest::Get(velmora::testing::LocalHttpServer::RefusedUrl());
  auto warmTask = warm.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return warmTask.IsCompleted(); })) << "the web driver's own thread runs";
  const int threadsBefore = ThreadCount();

  LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/cb/"));
  velmora::testing::RawConnection silent(listener.Port());
  auto wait = listener.WaitForRequestAsync(120'000);
  auto browser = WebRequest::Get(At(listener, "/cb/?code=held"));
  auto browserTask = browser.SendAsync();
  ASSERT_TRUE(UntilReal([&] { return wait.IsCompleted(); }));
  // Held until the test ends, so Stop has to cope with a request that still has an owner and no
  // answer.
  auto unanswered = wait.Result().request;
  ASSERT_NE(unanswered, nullptr);
  // Shows that the listener does add threads; without this the equality after Stop could hold for
  // no reason.
  EXPECT_GT(ThreadCount(), threadsBefore);

  listener.Stop();
  // Checked straight after Stop with no frame or pause, so threads that ended a little later would
  // fail it.
  EXPECT_EQ(ThreadCount(), threadsBefore);
  ASSERT_TRUE(UntilReal([&] { return browserTask.IsCompleted(); }));
}

TEST_F(LoopbackListenerTest, OnlyLoopbackHttpPrefixesAreAccepted) {
  LoopbackListener listener;
  // One reason for refusal each: an address that is not loopback, an outside host name, https, a
  // port above 65535 and a port that is not a number.
  for (const char* prefix : {"http://0.0.0.0:0/cb/", "http://example.com:0/cb/", "https://127.0.0.1:0/cb/",
                             "http://127.0.0.1:99999/cb/", "http://127.0.0.1:x/"}) {
    EXPECT_FALSE(listener.Start(prefix)) << prefix;
    EXPECT_FALSE(listener.LastError().empty());
  }
}

}  // namespace
