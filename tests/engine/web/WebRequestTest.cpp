#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Task.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/MultipartForm.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestDriver.h"
#include "engine/web/WebTransfer.h"
#include "support/WebTest.h"

namespace {

using engine::UploadHandler;
using engine::WebRequest;
using engine::WebRequestResult;
using velmora::testing::LocalHttpServer;
using velmora::testing::ScriptedReply;
using namespace std::chrono_literals;

// Waits, running no frame (the main thread held up), until the predicate
// holds or `realSeconds` have passed; answers whether it held.
bool WaitUntilReal(const std::function<bool()>& predicate, double realSeconds = 10.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class WebRequestTest : public velmora::testing::WebTest {
 protected:
  // Sends the request and runs frames until it has ended.
  void Send(WebRequest& request) {
    auto task = request.SendAsync();
    Await(task);
    EXPECT_TRUE(request.IsDone());
  }
};

TEST_F(WebRequestTest, EachVerbArrivesWithItsBodyAndContentType) {
  struct Case {
    const char* method;
    std::optional<UploadHandler> upload;
    std::string expectedBody;
    std::string expectedType;
  };
  std::vector<Case> cases;
  cases.push_back({"GET", std::nullopt, "", ""});
  cases.push_back({"POST", UploadHandler::Json(R"({"name":"Анна"})"), R"({"name":"Анна"})", "application/json"});
  cases.push_back({"PUT", UploadHandler::Raw({0, 1, 2, 255}), std::string("\0\1\2\xff", 4), "application/octet-stream"});
  cases.push_back({"PATCH", UploadHandler::Text("patch me"), "patch me", "text/plain; charset=utf-8"});
  cases.push_back({"DELETE", std::nullopt, "", ""});
  cases.push_back({"HEAD", std::nullopt, "", ""});
  Server().On("*", "/verbs", ScriptedReply::Text("answer").WithHeader("X-Reply", "yes"));

  for (auto& c : cases) {
    SCOPED_TRACE(c.method);
    Server().ClearLog();
    WebRequest request(Server().Url("/verbs?x=1"), c.method);
    if (c.upload) request.SetUploadHandler(*c.upload);
    Send(request);

    EXPECT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.GetResponseHeader("x-reply"), "yes");
    auto received = Server().LastRequest();
    EXPECT_EQ(received.method, c.method);
    EXPECT_EQ(received.QueryValue("x"), "1");
    EXPECT_EQ(received.body, c.expectedBody);
    EXPECT_EQ(received.Header("Content-Type"), c.expectedType);
    if (std::string(c.method) == "HEAD") {
      EXPECT_EQ(request.DownloadHandler(), nullptr);
      EXPECT_EQ(request.Text(), "");
    } else {
      EXPECT_EQ(request.Text(), "answer");
      EXPECT_EQ(request.DownloadedBytes(), 6u);
      EXPECT_FLOAT_EQ(request.DownloadProgress(), 1.0f);
    }
  }
}

TEST_F(WebRequestTest, StatusCodesBecomeResultsAndEngineErrorTexts) {
  struct Case {
    int status;
    WebRequestResult result;
    long code;
    std::string error;
    std::string text;
  };
  Server().On("GET", "/status/200", ScriptedReply::Json(R"({"ok":true})"));
  Server().On("GET", "/status/204", ScriptedReply::Status(204));
  Server().On("GET", "/status/302", ScriptedReply::Redirect("/status/200"));
  Server().On("GET", "/status/404", ScriptedReply::Status(404, R"({"error":"missing"})"));
  Server().On("GET", "/status/500", ScriptedReply::Status(500, "boom"));
  const Case cases[] = {
      {200, WebRequestResult::Success, 200, "", R"({"ok":true})"},
      {204, WebRequestResult::Success, 204, "", ""},
      {302, WebRequestResult::Success, 200, "", R"({"ok":true})"},
      {404, WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", R"({"error":"missing"})"},
      {500, WebRequestResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", "boom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto request = WebRequest::Get(Server().Url("/status/" + std::to_string(c.status)));
    Send(request);
    EXPECT_EQ(request.Result(), c.result);
    EXPECT_EQ(request.ResponseCode(), c.code);
    EXPECT_EQ(request.Error(), c.error);
    EXPECT_EQ(request.Text(), c.text);
  }
  // The redirect was followed by a second request, and the answer's headers
  // are those of the final response.
  EXPECT_EQ(Server().RequestsTo("/status/200").size(), 2u);
}

TEST_F(WebRequestTest, PostAnsweredWithRedirectContinuesAsGet) {
  Server().On("POST", "/form", ScriptedReply::Redirect("/done", 303));
  Server().On("GET", "/done", ScriptedReply::Text("done"));
  auto request = WebRequest::Post(Server().Url("/form"), UploadHandler::Text("a=1"));
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.Text(), "done");
  EXPECT_EQ(Server().LastRequest().method, "GET");
}

// The headers a request shows are those of the final answer: nothing of
// the answers that redirected it stays.
TEST_F(WebRequestTest, ResponseHeadersAfterARedirectAreThoseOfTheFinalAnswer) {
  Server().On("GET", "/first", ScriptedReply::Redirect("/second").WithHeader("X-Hop", "first").WithHeader("X-Both", "1"));
  Server().On("GET", "/second", ScriptedReply::Redirect("/final", 307).WithHeader("X-Hop", "second"));
  Server().On("GET", "/final", ScriptedReply::Text("here").WithHeader("X-Final", "yes").WithHeader("X-Both", "2"));
  auto request = WebRequest::Get(Server().Url("/first"));
  Send(request);
  EXPECT_EQ(request.Text(), "here");
  EXPECT_EQ(request.GetResponseHeader("X-Final"), "yes");
  EXPECT_EQ(request.GetResponseHeader("X-Both"), "2");
  EXPECT_EQ(request.GetResponseHeader("X-Hop"), std::nullopt);
  EXPECT_EQ(request.GetResponseHeader("Location"), std::nullopt);
  EXPECT_EQ(request.GetResponseHeader("Content-Length"), "4");
}

TEST_F(WebRequestTest, RedirectLoopEndsAsConnectionError) {
  Server().On("GET", "/loop", ScriptedReply::Redirect("/loop"));
  auto request = WebRequest::Get(Server().Url("/loop"));
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Redirect limit exceeded");
  EXPECT_EQ(Server().RequestCount(), 33u);  // the first request and 32 redirects
}

TEST_F(WebRequestTest, RequestHeadersArriveAndContentTypeHeaderWinsOverTheBodyType) {
  Server().On("POST", "/h", ScriptedReply::Text("ok"));
  auto request = WebRequest::Post(Server().Url("/h"), UploadHandler::Text("{}"));
  request.SetRequestHeader("Authorization", "Bearer abc");
  request.SetRequestHeader("content-type", "application/json");
  EXPECT_EQ(request.GetRequestHeader("CONTENT-TYPE"), "application/json");
  Send(request);
  auto received = Server().LastRequest();
  EXPECT_EQ(received.Header("authorization"), "Bearer abc");
  EXPECT_EQ(received.Header("Content-Type"), "application/json");
  EXPECT_EQ(received.Header("Expect"), "");
}

TEST_F(WebRequestTest, UnsafeOrReservedHeadersAndLateChangesAreRefused) {
  auto request = WebRequest::Get(Server().Url("/"));
  EXPECT_THROW(request.SetRequestHeader("X-Inject", "a\r\nHost: evil"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("Bad Name", "x"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("Content-Length", "5"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("host", "evil"), std::invalid_argument);
  Send(request);
  EXPECT_THROW(request.SetRequestHeader("X-Late", "1"), std::logic_error);
  EXPECT_THROW(request.SendAsync(), std::logic_error);
}

TEST_F(WebRequestTest, TimeOutEndsTheRequestAsConnectionErrorWithoutAnswer) {
  Server().On("GET", "/slow", ScriptedReply::Text("late").WithDelay(3000ms));
  auto request = WebRequest::Get(Server().Url("/slow"));
  request.SetTimeoutSeconds(1);
  auto started = std::chrono::steady_clock::now();
  Send(request);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Request timeout");
  EXPECT_EQ(request.ResponseCode(), 0);
}

TEST_F(WebRequestTest, RefusedConnectionIsConnectionErrorWithCodeZero) {
  auto request = WebRequest::Get(LocalHttpServer::RefusedUrl("/nothing"));
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Cannot connect to destination host");
  EXPECT_EQ(request.ResponseCode(), 0);
  EXPECT_EQ(request.Text(), "");
}

// TLS is always checked: a server that does not speak it (or presents a
// certificate the system does not trust) is a connection error.
TEST_F(WebRequestTest, HttpsWithoutAValidTlsPeerIsConnectionError) {
  auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(Server().Port()) + "/");
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Unable to complete SSL connection");
}

TEST_F(WebRequestTest, DroppedConnectionIsConnectionError) {
  Server().On("GET", "/cut", ScriptedReply::Bytes(100000).DropAfter(1000));
  auto request = WebRequest::Get(Server().Url("/cut"));
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Failed to receive data");
  EXPECT_LT(request.DownloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, AddressesThatAreNotHttpFailAtOnce) {
  struct Case {
    const char* url;
    const char* error;
  };
  for (auto c : {Case{"file:///etc/passwd", "Unsupported Protocol"}, Case{"no address", "Malformed URL"}}) {
    WebRequest request(c.url);
    auto task = request.SendAsync();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), c.error);
  }
}

// Abort, a cancelled token and dropping the request all end a running
// request at once, and its awaiter resumes.
TEST_F(WebRequestTest, AbortCancelAndDisposalCompletePromptly) {
  Server().On("GET", "/hang", ScriptedReply::Text("late").WithDelay(5000ms));
  enum class Way { Abort, Cancel, Drop, AbortBeforeSend };
  for (Way way : {Way::Abort, Way::Cancel, Way::Drop, Way::AbortBeforeSend}) {
    SCOPED_TRACE(static_cast<int>(way));
    auto request = std::make_unique<WebRequest>(Server().Url("/hang"));
    engine::CancellationTokenSource cancel;
    if (way == Way::AbortBeforeSend) request->Abort();
    auto task = request->SendAsync(cancel.Token());
    if (way != Way::AbortBeforeSend) {
      ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() > 0; }));
      EXPECT_FALSE(task.IsCompleted());
    }
    switch (way) {
      case Way::Abort:
        request->Abort();
        break;
      case Way::Cancel:
        cancel.Cancel();
        break;
      case Way::Drop:
        request.reset();
        break;
      case Way::AbortBeforeSend:
        break;
    }
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    if (request) {
      EXPECT_TRUE(request->IsDone());
      EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
      EXPECT_EQ(request->Error(), "Request aborted");
      request->Abort();  // nothing happens after the end
      EXPECT_EQ(request->Error(), "Request aborted");
    }
    EXPECT_EQ(engine::WebRequestDriver::Instance().ActiveCount(), 0u);
    Server().ClearLog();
  }
}

TEST_F(WebRequestTest, MultipartFormArrivesIntact) {
  Server().On("POST", "/upload", ScriptedReply::Status(201));
  std::vector<std::uint8_t> file;
  for (int i = 0; i < 3000; ++i) file.push_back(static_cast<std::uint8_t>(i * 7));
  const std::string tricky = "\r\n--not-a-boundary\r\n";
  file.insert(file.end(), tricky.begin(), tricky.end());
  engine::MultipartForm form;
  form.AddField("summary", "Отчёт: строка 1\nline 2")
      .AddField("quoted\"name", "v")
      .AddFile("log", file, "player.log", "text/plain");
  auto request = WebRequest::Post(Server().Url("/upload"), UploadHandler::Form(form));
  Send(request);

  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.ResponseCode(), 201);
  EXPECT_FLOAT_EQ(request.UploadProgress(), 1.0f);
  auto received = Server().LastRequest();
  EXPECT_TRUE(received.Header("Content-Type").starts_with("multipart/form-data; boundary="));
  ASSERT_EQ(received.parts.size(), 3u);
  const auto* summary = received.FindPart("summary");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->content, "Отчёт: строка 1\nline 2");
  EXPECT_EQ(summary->fileName, "");
  ASSERT_NE(received.FindPart("quoted%22name"), nullptr);
  const auto* log = received.FindPart("log");
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->fileName, "player.log");
  EXPECT_EQ(log->contentType, "text/plain");
  EXPECT_EQ(log->content, std::string(file.begin(), file.end()));
}

TEST_F(WebRequestTest, HeadWithoutDownloadHandlerReadsOnlyHeaders) {
  Server().On("GET", "/", ScriptedReply::Bytes(5000));
  auto request = WebRequest::Head(Server().BaseUrl());
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.GetResponseHeader("Content-Length"), "5000");
  EXPECT_EQ(request.DownloadedBytes(), 0u);
  EXPECT_EQ(Server().LastRequest().method, "HEAD");
}

// The extension seam: a handler that cannot take the data turns the request
// into a data-processing error carrying its reason.
class RejectingHandler : public engine::DownloadHandlerBuffer {
 public:
  bool Complete(bool succeeded) override {
    completed = true;
    return !succeeded;
  }
  std::string Error() const override { return "Cannot decode the image"; }
  bool completed = false;
};

TEST_F(WebRequestTest, DownloadHandlerFailureIsDataProcessingError) {
  Server().On("GET", "/image", ScriptedReply::Bytes(100));
  auto handler = std::make_shared<RejectingHandler>();
  auto request = WebRequest::Get(Server().Url("/image"));
  request.SetDownloadHandler(handler);
  Send(request);
  EXPECT_TRUE(handler->completed);
  EXPECT_EQ(request.Result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(request.Error(), "Cannot decode the image");
  EXPECT_EQ(request.ResponseCode(), 200);
}

// The socket work runs on the driver's network thread; the body still
// reaches the download handler on the main thread, piece after piece in
// order, and progress only grows while frames run. A handler that refuses a
// piece mid-stream ends the request there as a data-processing error.
class RecordingHandler : public engine::DownloadHandlerBuffer {
 public:
  explicit RecordingHandler(std::size_t refuseAfterBytes = 0) : refuseAfter_(refuseAfterBytes) {}
  bool Begin(std::uint64_t expectedLength) override {
    offMainThread |= !engine::MainThreadDispatcher::IsMainThread();
    return DownloadHandlerBuffer::Begin(expectedLength);
  }
  bool ReceiveData(std::span<const std::uint8_t> bytes) override {
    offMainThread |= !engine::MainThreadDispatcher::IsMainThread();
    ++pieces;
    if (refuseAfter_ > 0 && Data().size() + bytes.size() > refuseAfter_) {
      refused = true;
      return false;
    }
    return DownloadHandlerBuffer::ReceiveData(bytes);
  }
  bool Complete(bool succeeded) override {
    offMainThread |= !engine::MainThreadDispatcher::IsMainThread();
    ++completions;
    return DownloadHandlerBuffer::Complete(succeeded);
  }
  std::string Error() const override { return refused ? "Too much data" : DownloadHandlerBuffer::Error(); }
  bool offMainThread = false;
  bool refused = false;
  int pieces = 0;
  int completions = 0;

 private:
  std::size_t refuseAfter_;
};

TEST_F(WebRequestTest, StreamedBodyReachesItsHandlerOnTheMainThreadInOrder) {
  constexpr std::size_t kSize = 40000;
  Server().On("GET", "/stream", ScriptedReply::Bytes(kSize).Streamed(8000, 20ms));
  struct Case {
    std::size_t refuseAfter;
    WebRequestResult result;
  };
  for (Case c : {Case{0, WebRequestResult::Success}, Case{10000, WebRequestResult::DataProcessingError}}) {
    SCOPED_TRACE(c.refuseAfter);
    auto handler = std::make_shared<RecordingHandler>(c.refuseAfter);
    auto request = WebRequest::Get(Server().Url("/stream"));
    request.SetDownloadHandler(handler);
    auto task = request.SendAsync();
    float lastProgress = 0.0f;
    bool progressWentBack = false;
    ASSERT_TRUE(UntilReal([&] {
      progressWentBack |= request.DownloadProgress() < lastProgress;
      lastProgress = request.DownloadProgress();
      return task.IsCompleted();
    }));
    EXPECT_FALSE(handler->offMainThread);
    EXPECT_FALSE(progressWentBack);
    EXPECT_EQ(handler->completions, 1);
    EXPECT_EQ(request.Result(), c.result) << request.Error();
    if (c.result == WebRequestResult::Success) {
      EXPECT_GT(handler->pieces, 1);
      EXPECT_EQ(request.Text(), LocalHttpServer::PatternBytes(kSize));
      EXPECT_FLOAT_EQ(request.DownloadProgress(), 1.0f);
    } else {
      EXPECT_TRUE(handler->refused);
      EXPECT_EQ(request.Error(), "Too much data");
      EXPECT_LE(handler->Data().size(), c.refuseAfter);
    }
    EXPECT_EQ(engine::WebRequestDriver::Instance().ActiveCount(), 0u);
  }
}

// Requests taken back at every moment of their hand-off to the network
// thread (still queued, handed over in this frame, running) end aborted, and
// the requests sent after them, which may reuse their memory, are answered.
TEST_F(WebRequestTest, RequestsAbortedAroundTheHandOffLeaveLaterRequestsIntact) {
  Server().On("GET", "/hang", ScriptedReply::Text("late").WithDelay(5000ms));
  Server().On("GET", "/quick", ScriptedReply::Text("quick"));
  for (int framesBeforeAbort : {0, 1, 2, 3}) {
    SCOPED_TRACE(framesBeforeAbort);
    for (int round = 0; round < 10; ++round) {
      auto hanging = std::make_unique<WebRequest>(Server().Url("/hang"));
      auto hangingTask = hanging->SendAsync();
      Frames(framesBeforeAbort);
      hanging->Abort();
      ASSERT_TRUE(hangingTask.IsCompleted());
      EXPECT_EQ(hanging->Error(), "Request aborted");
      hanging.reset();
      auto quick = WebRequest::Get(Server().Url("/quick"));
      Send(quick);
      ASSERT_EQ(quick.Result(), WebRequestResult::Success) << quick.Error();
      EXPECT_EQ(quick.Text(), "quick");
    }
  }
  EXPECT_EQ(engine::WebRequestDriver::Instance().ActiveCount(), 0u);
}

// A coroutine awaiting a request across a runtime's end resumes (the
// request is aborted), and the next runtime of the process can send again.
TEST_F(WebRequestTest, RuntimeShutdownAbortsRunningRequestsAndTheNextRuntimeWorks) {
  Server().On("GET", "/hang", ScriptedReply::Text("late").WithDelay(5000ms));
  Server().On("GET", "/quick", ScriptedReply::Text("quick"));
  auto outcome = std::make_shared<std::string>();
  auto awaitRequest = [](std::string url, std::shared_ptr<std::string> out) -> engine::Task<void> {
    WebRequest request(std::move(url));
    co_await request.SendAsync();
    *out = request.Error();
  };
  auto task = awaitRequest(Server().Url("/hang"), outcome);
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() > 0; }));
  RestartEngine();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(*outcome, "Request aborted");

  auto request = WebRequest::Get(Server().Url("/quick"));
  Send(request);
  EXPECT_EQ(request.Text(), "quick");
}

// The network thread sleeps while nothing runs and is woken by every hand-
// off: a request handed to an idle driver is taken up at once, not after a
// wait of the network thread's own. Each step here runs one frame and waits
// for the network thread's next report.
TEST_F(WebRequestTest, ARequestHandedToAnIdleDriverCompletesWithinAFewSteps) {
  Server().On("GET", "/quick", ScriptedReply::Text("quick"));
  auto& driver = engine::WebRequestDriver::Instance();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(driver.ActiveCount(), 0u) << "the driver is idle";
    auto request = WebRequest::Get(Server().Url("/quick"));
    auto task = request.SendAsync();
    int steps = 0;
    for (; steps < 40 && !task.IsCompleted(); ++steps) {
      Frames(1);
      driver.WaitForActivity(250);
    }
    EXPECT_TRUE(task.IsCompleted()) << "not taken up after " << steps << " steps";
    EXPECT_EQ(request.Text(), "quick");
  }
}

// While the main thread runs no frame, the network thread keeps a bounded
// part of an answer for it: past the bound the transfer pauses (the server
// waits), and it goes on once frames take that part over.
TEST_F(WebRequestTest, WhileNoFrameRunsTheNetworkThreadHoldsABoundedPartOfTheAnswer) {
  constexpr std::size_t kSize = 8u << 20;
  constexpr auto kBound = engine::detail::WebTransfer::kHeldBytesLimit;
  Server().On("GET", "/large", ScriptedReply::Bytes(kSize));
  auto& driver = engine::WebRequestDriver::Instance();
  auto request = WebRequest::Get(Server().Url("/large"));
  auto task = request.SendAsync();
  Frames(1);  // handed to the network thread
  std::uint64_t mostHeld = 0;
  ASSERT_TRUE(WaitUntilReal([&] {
    mostHeld = std::max(mostHeld, driver.Held().bytes);
    return driver.Held().paused == 1;
  })) << "the transfer never paused";
  EXPECT_GE(driver.Held().bytes, kBound);
  EXPECT_LE(mostHeld, kBound + 64 * 1024) << "at most one piece of libcurl's past the bound";
  EXPECT_EQ(driver.Held().ended, 0u);

  Await(task);
  EXPECT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
  EXPECT_TRUE(request.Text() == LocalHttpServer::PatternBytes(kSize)) << "every byte, in order, once";
  EXPECT_EQ(driver.Held().bytes, 0u);
}

// A download handler's limit is kept on the network thread: an answer past
// it is not read into memory there while the main thread runs no frame,
// whether its length was announced or not; the handler refuses it by its
// own rule. An answer of exactly the limit arrives whole.
TEST_F(WebRequestTest, AHandlersLimitStopsTheAnswerAlreadyOnTheNetworkThread) {
  constexpr std::size_t kLimit = 100'000;
  constexpr std::size_t kLarge = 4u << 20;
  // A moment's delay, so that the frame that hands a request over is over
  // before the answer arrives.
  Server().On("GET", "/announced", ScriptedReply::Bytes(kLarge).WithDelay(50ms));
  Server().On("GET", "/unannounced", ScriptedReply::Bytes(kLarge).WithoutLength().WithDelay(50ms));
  Server().On("GET", "/exact", ScriptedReply::Bytes(kLimit).WithoutLength());
  auto& driver = engine::WebRequestDriver::Instance();
  for (const char* path : {"/announced", "/unannounced"}) {
    SCOPED_TRACE(path);
    auto handler = std::make_shared<engine::DownloadHandlerBuffer>(kLimit);
    auto request = WebRequest::Get(Server().Url(path));
    request.SetDownloadHandler(handler);
    auto task = request.SendAsync();
    Frames(1);
    std::uint64_t mostHeld = 0;
    ASSERT_TRUE(WaitUntilReal([&] {
      mostHeld = std::max(mostHeld, driver.Held().bytes);
      return driver.Held().ended == 1 || task.IsCompleted();
    }));
    EXPECT_LE(mostHeld, kLimit + 1);
    Await(task);
    EXPECT_EQ(request.Result(), WebRequestResult::DataProcessingError);
    EXPECT_TRUE(handler->ExceededLimit());
    EXPECT_EQ(request.Error(), "The answer is larger than 100000 bytes");
    EXPECT_LE(request.DownloadedBytes(), kLimit + 1);
  }
  auto handler = std::make_shared<engine::DownloadHandlerBuffer>(kLimit);
  auto exact = WebRequest::Get(Server().Url("/exact"));
  exact.SetDownloadHandler(handler);
  Send(exact);
  EXPECT_EQ(exact.Result(), WebRequestResult::Success) << exact.Error();
  EXPECT_EQ(handler->Bytes().size(), kLimit);
}

// Transfers share the connections kept to a host: calls one after another
// use one connection, and a burst at most the driver's connections per host.
TEST_F(WebRequestTest, RequestsReuseTheConnectionsKeptToTheirHost) {
  Server().On("GET", "/item/*", [](const velmora::testing::ReceivedRequest& r) { return ScriptedReply::Text(r.path); });
  auto before = Server().ConnectionCount();
  for (int i = 0; i < 10; ++i) {
    auto request = WebRequest::Get(Server().Url("/item/" + std::to_string(i)));
    Send(request);
    ASSERT_EQ(request.Text(), "/item/" + std::to_string(i));
  }
  EXPECT_EQ(Server().ConnectionCount() - before, 1u);

  before = Server().ConnectionCount();
  std::vector<WebRequest> requests;
  std::vector<engine::Task<void>> tasks;
  for (int i = 0; i < 100; ++i) requests.push_back(WebRequest::Get(Server().Url("/item/" + std::to_string(i))));
  for (auto& request : requests) tasks.push_back(request.SendAsync());
  ASSERT_TRUE(UntilReal([&] { return std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t.IsCompleted(); }); }));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(requests[i].Text(), "/item/" + std::to_string(i));
  EXPECT_LE(Server().ConnectionCount() - before, static_cast<std::size_t>(engine::WebRequestDriver::kConnectionsPerHost));
}

// Two hundred requests at once complete while frames go on: sending returns
// at once, and the answers arrive over frames the main thread keeps running.
// How long a frame takes meanwhile is measured by bench/WebBench.
TEST_F(WebRequestTest, TwoHundredConcurrentRequestsCompleteWhileFramesRun) {
  Server().On("GET", "/item/*", [](const velmora::testing::ReceivedRequest& r) { return ScriptedReply::Text(r.path); });
  std::vector<WebRequest> requests;
  std::vector<engine::Task<void>> tasks;
  for (int i = 0; i < 200; ++i) requests.push_back(WebRequest::Get(Server().Url("/item/" + std::to_string(i))));
  for (auto& request : requests) tasks.push_back(request.SendAsync());
  auto completed = [&] {
    return std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return t.IsCompleted(); });
  };
  EXPECT_EQ(completed(), 0) << "no request is answered inside its send";

  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (completed() < 200 && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    engine::WebRequestDriver::Instance().WaitForActivity(1);
  }
  ASSERT_EQ(completed(), 200);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(requests[i].Result(), WebRequestResult::Success) << i << ": " << requests[i].Error();
    EXPECT_EQ(requests[i].Text(), "/item/" + std::to_string(i));
  }
}

// libcurl (and the libraries it links) comes into the process with the
// first request, not at start: a run that sends none never maps it.
TEST_F(WebRequestTest, LibcurlIsLoadedByTheFirstRequest) {
  auto mapped = [] {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find("libcurl.so") != std::string::npos) return true;
    }
    return false;
  };
  if (mapped()) GTEST_SKIP() << "an earlier test in this process sent a request";
  Server().On("GET", "/first", ScriptedReply::Text("here"));
  WebRequest request(Server().Url("/first"));
  EXPECT_FALSE(mapped()) << "making a request loads nothing yet";
  Send(request);
  EXPECT_EQ(request.Text(), "here");
  EXPECT_TRUE(mapped());
}

}  // namespace
