/*
 * Drives the HTTP client against a scripted local server and checks the result, the number of
 * requests, the log and the user notices together. A call ends in a result that carries success,
 * status, error kind and text; failures then pass through the notifier, which decides whether the
 * status panel shows something. The tests also fix what may leave the client: the error text can
 * hold the server's message, while log lines hold neither the answer nor the query. Retry delays
 * are measured in engine time, so the waits need not take real seconds.
 */
#include <gtest/gtest.h>

#include "backend/ApiHttpClient.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "backend/support/BackendTest.h"
#include "engine/core/Time.h"

namespace velmora::testing {
namespace {

using Result = ApiResult<ApiMessageResponse>;

class ApiHttpClientTest : public BackendTest {
 protected:
  // Sends to a path on the test server and runs the call to its end. Without a body and token it
  // makes the plainest request, which the header test relies on.
  Result Send(std::string method, std::string_view path, std::optional<engine::json::OrderedJson> body = std::nullopt,
              std::string token = {}) {
    return Run(http_->SendJsonAsync<ApiMessageResponse>(Server().Url(path), std::move(method), std::move(body),
                                                        std::move(token)));
  }
};

// The expected attempts include the first one, so 4 means three retries. The last scripted reply
// repeats when the list runs out, which is why a single 503 or 500 can serve several attempts.
struct RetryCase {
  const char* name;
  const char* method;
  std::vector<ScriptedReply> replies;
  std::size_t expectedAttempts;
  std::int64_t expectedStatus;
  bool expectedSuccess;
};

TEST_F(ApiHttpClientTest, OnlyGetIsRetriedAndOnlyAfterNetworkFailuresAnd5xx) {
  // An answer cut off after three bytes has already delivered its status line, so it reports
  // status 200 and still counts as a failure. It is retried for GET but not for POST, since the
  // server may have acted on the POST already.
  const std::vector<RetryCase> cases = {
      {"GET 503 then 200", "GET", {ScriptedReply::Status(503), ScriptedReply::Json(R"({"success":true})")}, 2, 200, true},
      {"GET 500 four times", "GET", {ScriptedReply::Status(500)}, 4, 500, false},
      {"GET cut off four times", "GET", {ScriptedReply::Json(R"({"success":true})").DropAfter(3)}, 4, 200, false},
      {"GET 404", "GET", {ScriptedReply::Status(404)}, 1, 404, false},
      {"GET 429", "GET", {ScriptedReply::Status(429)}, 1, 429, false},
      {"POST 503", "POST", {ScriptedReply::Status(503)}, 1, 503, false},
      {"POST cut off", "POST", {ScriptedReply::Json(R"({"success":true})").DropAfter(3)}, 1, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so the request count has to start from zero for each of them.
    Server().ClearLog();
    Server().OnSequence(c.method, "/api/x", c.replies);
    auto result = Send(c.method, "/api/x");
    EXPECT_EQ(Server().RequestCount(), c.expectedAttempts);
    EXPECT_EQ(result.IsSuccess(), c.expectedSuccess);
    EXPECT_EQ(result.StatusCode(), c.expectedStatus);
  }
}

// A base address that is not set leaves only the path: nothing is sent, a
// read in the background stays quiet, what the user asked for says why.
TEST_F(ApiHttpClientTest, WithoutABackendNothingIsSentAndOnlyActionsSayItIsNotConfigured) {
  for (const char* method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    // Cleared at the start of each round, so the notice checked after the loop is the one from the
    // POST.
    status_->notices.clear();
    // A path without scheme and host is what remains when the base address is empty. The token
    // shows that being signed in makes no difference.
    auto result = Run(http_->SendJsonAsync<ApiMessageResponse>("/api/content/catalog/en/lessons", method,
                                                                std::nullopt, "token-1"));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.ErrorKind(), ApiErrorKind::Network);
    EXPECT_EQ(result.StatusCode(), 0);
    EXPECT_EQ(result.Error(), ApiHttpClient::kNotConfiguredError);
    EXPECT_EQ(status_->notices.size(), std::string_view(method) == "GET" ? 0u : 1u);
  }
  EXPECT_EQ(status_->notices.at(0), "No server is configured: this feature is not available without one.");
  EXPECT_EQ(Server().RequestCount(), 0u);
  EXPECT_TRUE(log_->Warnings().empty()) << "not a failure of the network";
}

TEST_F(ApiHttpClientTest, RetriesWaitTheTableDelaysInOrder) {
  // One scripted reply is enough: it repeats, so all four attempts fail and all three delays are
  // waited out.
  Server().OnSequence("GET", "/api/x", {ScriptedReply::Status(502)});
  const double start = engine::Time::RealtimeSinceStartup();
  auto result = Send("GET", "/api/x");
  const double waited = engine::Time::RealtimeSinceStartup() - start;
  EXPECT_EQ(result.ErrorKind(), ApiErrorKind::Http);
  // 0.5 + 1 + 2 seconds of engine time. Each of the four round trips also
  // takes frames (simulated time passes while the loopback answer is awaited,
  // more frames on a loaded machine), so the bound above leaves room for them
  // while still telling this table from a doubled or longer one.
  EXPECT_GE(waited, 3.5);
  EXPECT_LT(waited, 3.5 + 1.5);
  std::vector<std::string> retries;
  for (const auto& line : log_->At(LevelWords::Info)) {
    // Keeps the part before the word of, so the check rests on the count and not on the rest of
    // the line.
    if (line.message.starts_with("Retry")) retries.push_back(line.message.substr(0, line.message.find(" of ")));
  }
  EXPECT_EQ(retries, (std::vector<std::string>{"Retry 1/3", "Retry 2/3", "Retry 3/3"}));
}

TEST_F(ApiHttpClientTest, EmptyAnswersAreSuccessesWithoutValue) {
  // The 204 carries a body on purpose. It must be ignored, so the value stays at its defaults
  // although the body says success.
  Server().On("GET", "/api/no-content", ScriptedReply::Status(204, R"({"success":true,"message":"ignored"})"));
  Server().On("GET", "/api/blank", ScriptedReply::Json("  \n "));
  for (auto path : {"/api/no-content", "/api/blank"}) {
    SCOPED_TRACE(path);
    auto result = Send("GET", path);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.Value(), ApiMessageResponse{});
  }
  // Sent once more to check that a blank answer keeps the status the server gave.
  auto blank = Send("GET", "/api/blank");
  EXPECT_EQ(blank.StatusCode(), 200);
}

TEST_F(ApiHttpClientTest, SendsJsonContentTypeAlwaysAndTheBearerOnlyWithAToken) {
  // The asterisk answers both the POST and the GET below.
  Server().On("*", "/api/x", ScriptedReply::Json(R"({"success":true,"message":"hi"})"));
  auto result = Send("POST", "/api/x", engine::json::ToJson(BannerEvent{5, "open", "linux"}), "tok-1");
  EXPECT_EQ(result.Value(), (ApiMessageResponse{true, "hi"}));
  auto post = Server().LastRequest();
  EXPECT_EQ(post.Header("Authorization"), "Bearer tok-1");
  EXPECT_EQ(post.Header("Content-Type"), "application/json");
  // Compared as text, so the order of the fields matters as well as their values.
  EXPECT_EQ(post.body, R"({"banner_id":5,"event":"open","platform":"linux"})");

  Send("GET", "/api/x");
  auto get = Server().LastRequest();
  EXPECT_EQ(get.Header("Authorization"), "");
  EXPECT_EQ(get.Header("Content-Type"), "application/json");
  EXPECT_EQ(get.body, "");
}

TEST_F(ApiHttpClientTest, HttpFailuresCarryTheBodyExceptOnTheSignInExchanges) {
  Server().On("POST", "/api/empty", ScriptedReply::Status(400));
  Server().On("POST", "/api/body", ScriptedReply::Json(R"({"message":"bad e-mail"})", 400));
  // An exchange answer can hold a sign-in code, so for this path the error text gives the length
  // of the body in place of the body.
  Server().On("POST", std::string(routes::kLoopbackExchangePath), ScriptedReply::Json(R"({"code":"secret-123"})", 400));

  auto empty = Send("POST", "/api/empty");
  EXPECT_EQ(empty.Error(), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(empty.ErrorKind(), ApiErrorKind::Http);

  auto withBody = Send("POST", "/api/body");
  EXPECT_EQ(withBody.Error(), R"(HTTP/1.1 400 Bad Request | Body: {"message":"bad e-mail"})");

  auto redacted = Send("POST", routes::kLoopbackExchangePath);
  EXPECT_EQ(redacted.Error().find("secret"), std::string::npos);
  // The scripted body is 21 characters long: two braces, six for the quoted name, a colon and
  // twelve for the quoted value.
  EXPECT_NE(redacted.Error().find("21 characters"), std::string::npos) << redacted.Error();
  for (const auto& line : log_->lines) EXPECT_EQ(line.message.find("secret-123"), std::string::npos);
}

// However long the answer to a failed call, its error text keeps only the
// server's message, shortened and on one line (the text is passed on and
// logged), and the log says how large the answer was, never what it said.
TEST_F(ApiHttpClientTest, AFailedCallKeepsOnlyTheServersMessageAndLogsTheAnswersSize) {
  // Far longer than a message may be, and made of one letter, so a leak into the log is easy to
  // find.
  const std::string padding(100'000, 'x');
  const std::string lines = "Refused\npassword=hunter2\n";
  // The message limit counts the characters before the ellipsis. The two lines take 25 of them,
  // and the letter x fills the rest.
  const std::string cut = lines + std::string(ApiErrorNotifier::kMaxMessageLength - lines.size(), 'x') + "…";
  struct Case {
    const char* name;
    std::string body;
    std::string error;
    std::vector<std::string> notices;
  };
  // In the second case the plain text is wrapped as a JSON message. The raw string holds a
  // backslash and an n where the notice has a real line break, so the error text stays on one
  // line.
  const Case cases[] = {
      {"JSON with a message", R"({"message":"bad e-mail","trace":")" + padding + R"("})",
       R"(HTTP/1.1 400 Bad Request | Body: {"message":"bad e-mail"})", {"bad e-mail"}},
      {"lines of text", lines + padding,
       R"(HTTP/1.1 400 Bad Request | Body: {"message":"Refused\npassword=hunter2\n)" +
           cut.substr(lines.size()) + R"("})",
       {cut}},
      // A server's stack trace means nothing to the user: it is neither kept
      // nor shown.
      {"a stack trace", "System.Exception: boom\n   at Server.Handle()\n" + padding, "HTTP/1.1 400 Bad Request", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Log and notices are emptied for each case, because exactly one warning is expected below and
    // the notices are compared as a whole.
    log_->lines.clear();
    status_->notices.clear();
    Server().On("POST", "/api/refused", ScriptedReply::Text(c.body, 400));
    auto result = Send("POST", "/api/refused?email=anna%40example.org");
    EXPECT_EQ(result.Error(), c.error);
    ASSERT_EQ(log_->Warnings().size(), 1u);
    // The size is that of the whole answer and not of the shortened message, and the query is
    // replaced by a fixed mark.
    EXPECT_EQ(log_->Warnings()[0].message, "HTTP 400 from POST " + Server().Url("/api/refused") +
                                               "?<query>: HTTP/1.1 400 Bad Request (answer of " +
                                               std::to_string(c.body.size()) + " bytes)");
    for (const auto& line : log_->lines) {
      EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
      // A run of four is enough to find the padding, however short the piece that slipped through.
      EXPECT_EQ(line.message.find("xxxx"), std::string::npos) << line.message;
    }
    EXPECT_EQ(status_->notices, c.notices);
  }
}

TEST_F(ApiHttpClientTest, LogsNameTheOperationAndStatusButNeitherTheQueryNorTheAnswer) {
  Server().On("GET", "/api/auth/exists", ScriptedReply::Json(R"({"error":"no account for anna@example.org"})", 404));
  // The address is percent-encoded in the query and plain in the answer; a search for anna finds
  // both forms.
  auto result = Send("GET", "/api/auth/exists?email=anna%40example.org&x=1");
  EXPECT_EQ(result.StatusCode(), 404);
  EXPECT_NE(result.Error().find("no account"), std::string::npos) << "the notices still read the server's message";
  // The result still carries the server's message in its error text, so this call has to leave it
  // out of the line it writes.
  ApiHttpClient::LogApiFailure(*log_, "E-mail check", result, false);
  // Without this check the loop below would pass on an empty log.
  ASSERT_FALSE(log_->lines.empty());
  for (const auto& line : log_->lines) {
    SCOPED_TRACE(line.message);
    EXPECT_EQ(line.message.find("anna"), std::string::npos);
    EXPECT_EQ(line.message.find("no account"), std::string::npos);
    EXPECT_EQ(line.message.find("x=1"), std::string::npos);
  }
  EXPECT_NE(log_->Warnings().front().message.find("HTTP 404 from GET " + Server().Url("/api/auth/exists") + "?<query>"),
            std::string::npos)
      << log_->Warnings().front().message;
}

TEST_F(ApiHttpClientTest, UndecodableAnswersAreKind3WithTheirStatusAndLoggedAsErrors) {
  Server().On("GET", "/api/html", ScriptedReply::Text("<html>captive portal</html>"));
  // Valid JSON but not an object, so it parses and still cannot be read as the expected record.
  Server().On("GET", "/api/array", ScriptedReply::Json("[1,2]"));
  for (auto path : {"/api/html", "/api/array"}) {
    SCOPED_TRACE(path);
    log_->lines.clear();
    auto result = Send("GET", path);
    EXPECT_EQ(result.ErrorKind(), ApiErrorKind::Exception);
    EXPECT_EQ(result.StatusCode(), 200);
    EXPECT_EQ(log_->Errors().size(), 1u);
    // Counted by path, because requests from the earlier round are still in the server's log.
    EXPECT_EQ(Server().RequestsTo(path).size(), 1u) << "an unreadable answer is not retried";
  }
}

TEST_F(ApiHttpClientTest, FaultsEndInResultsWithNothingThrown) {
  // One second against an answer held back for two and a half, so the time-out comes first.
  http_->SetTimeoutSeconds(1);
  Server().On("POST", "/api/slow", ScriptedReply::Json(R"({"success":true})").WithDelay(std::chrono::milliseconds(2500)));
  auto late = Send("POST", "/api/slow");
  EXPECT_EQ(late.ErrorKind(), ApiErrorKind::Network);
  EXPECT_EQ(late.StatusCode(), 0);
  EXPECT_EQ(late.Error(), "Request timeout");
  EXPECT_EQ(log_->Warnings().size(), 1u);

  auto refused = Run(http_->SendJsonAsync<ApiMessageResponse>(LocalHttpServer::RefusedUrl("/api/x"), "POST"));
  EXPECT_EQ(refused.ErrorKind(), ApiErrorKind::Network);
  // No answer arrived, so there is no status to report and it stays 0.
  EXPECT_EQ(refused.StatusCode(), 0);
  // A fresh client, because the time-out of the shared one was changed above.
  EXPECT_EQ(ApiHttpClient(log_, nullptr, nullptr).TimeoutSeconds(), 30) << "the default time-out";
}

TEST_F(ApiHttpClientTest, FailuresAreToldToTheUserUnlessTheFlowExpectsThem) {
  Server().On("POST", std::string(routes::kSignInPath), ScriptedReply::Status(401));
  Send("POST", routes::kSignInPath);
  EXPECT_TRUE(status_->notices.empty()) << "a refused sign-in is the sign-in screen's to show";

  // The same path with another status: 401 is expected when signing in, 409 is not and reaches the
  // panel.
  Server().On("POST", std::string(routes::kSignInPath), ScriptedReply::Status(409));
  Send("POST", routes::kSignInPath);
  Server().On("POST", "/api/other", ScriptedReply::Status(401));
  Send("POST", "/api/other");
  auto refused = Run(http_->SendJsonAsync<ApiMessageResponse>(LocalHttpServer::RefusedUrl("/api/x"), "POST"));
  Server().On("POST", "/api/html", ScriptedReply::Text("<html>portal</html>"));
  Send("POST", "/api/html");
  // The notices follow the order of the calls. The four texts differ, so the repeat window drops
  // none of them.
  EXPECT_EQ(status_->notices, (std::vector<std::string>{"Something went wrong. Please try again.",
                                                        "Please sign in again.",
                                                        std::string(RecordingStatusPanel::kNoConnection),
                                                        "The server sent an answer that could not be read. Please try again later."}));
}

TEST(ApiFailureLogTest, SevereFailuresAreErrorsAndExpectedClientErrorsWarnings) {
  struct Case {
    ApiErrorKind kind;
    std::int64_t status;
    bool expected;
    std::string_view level;
  };
  // An expected failure lowers a 404 to a warning but leaves a 500 and an unreadable answer as
  // errors. An HTTP status below 400 and a lost connection are warnings even when they were not
  // expected.
  const Case cases[] = {
      {ApiErrorKind::Http, 404, false, LevelWords::Error},     {ApiErrorKind::Http, 404, true, LevelWords::Warning},
      {ApiErrorKind::Http, 399, false, LevelWords::Warning},   {ApiErrorKind::Http, 500, true, LevelWords::Error},
      {ApiErrorKind::Exception, 200, true, LevelWords::Error}, {ApiErrorKind::Network, 0, false, LevelWords::Warning},
  };
  for (const auto& c : cases) {
    // A new log for each case, so the single line found is the one this call wrote.
    RecordingLog log;
    ApiHttpClient::LogApiFailure(log, "Sign-in", Result::Failure("boom", c.status, c.kind), c.expected);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, c.level) << static_cast<int>(c.kind) << " " << c.status << " " << c.expected;
    EXPECT_TRUE(log.lines[0].message.starts_with("Sign-in failed: boom"));
  }
}

}  // namespace
}  // namespace velmora::testing
