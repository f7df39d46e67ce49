// The server object over loopback with its steady clock in the test's hands:
// the deadlines of slow requests, the connections one client may hold, what
// anonymous clients may leave in memory and in the data folder, and the
// speech engine's time and number of runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "sample_backend/routes/SampleBackendState.h"
#include "sample_backend/server/RequestBodies.h"
#include "sample_backend/server/ServerPaths.h"
#include "sample_backend/support/LoopbackBackend.h"
#include "sample_backend/support/RawHttp.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using sample_backend::BackendOptions;

class ServerLimitsTest : public ::testing::Test {
 protected:
  void Start(const std::function<void(BackendOptions&)>& tweak = {}) {
    auto options = LoopbackBackend::Options(dir_ / "data");
    if (tweak) tweak(options);
    backend_ = std::make_unique<LoopbackBackend>(std::move(options));
  }
  int Port() const { return backend_->Port(); }

  // A request on a connection of its own: once it is answered, every
  // connection opened before it was accepted (connections are taken in order).
  void Sync() {
    RawHttp http(Port(), "127.0.0.9");
    ASSERT_EQ(http.Request("GET", "/").status, 200);
  }
  // Advances the steady clock by `step` until the connection's answer comes
  // (the server may have started the connection's deadline a step late).
  int AdvanceUntilAnswered(RawHttp& http, int step) {
    for (int i = 0; i < 5; ++i) {
      backend_->AdvanceMilliseconds(step);
      if (auto reply = http.Read(300); reply.status != 0) return reply.status;
    }
    return 0;
  }
  RawReply Post(std::string_view path, const std::string& body, const std::string& from,
                const std::string& contentType = "application/json") {
    RawHttp http(Port(), from);
    return http.Request("POST", std::string(path), body, {{"Content-Type", contentType}});
  }

  // The access token of a new staff account.
  std::string StaffToken() {
    const std::string email = "ann@example.org";
    EXPECT_EQ(Post(routes::kRegistrationCodePath, engine::json::Serialize(CodeRequestBody{email, "en"}), "127.0.0.1").status,
              200);
    EXPECT_EQ(Post(routes::kRegisterWithCodePath,
                   engine::json::Serialize(
                       RegistrationWithCodeBody{email, "secret1", "", backend_->LastCode(email), "", "", ""}),
                   "127.0.0.1")
                  .status,
              200);
    auto& store = backend_->Server().Store();
    auto account = store.FindByEmail(email);
    if (!account) return {};
    store.AddRole(account->id, routes::kStaffRole);
    auto signedIn =
        Post(routes::kSignInPath, engine::json::Serialize(SignInBody{email, "secret1", "", "", ""}), "127.0.0.1");
    auto session = engine::json::TryDeserialize<TokenPairResponse>(signedIn.body);
    return session && session->Tokens ? session->Tokens->AccessToken : std::string();
  }

  TempDir dir_{"velmora-server-limits"};
  std::unique_ptr<LoopbackBackend> backend_;
};

// A request's line and headers must all come within the header time of the
// connection's opening, whatever bytes trickle in; its body within the body
// time of its headers; a kept-alive connection waits the idle time for the
// next one, and a request begun within it has the whole header time. Just
// before each deadline the request is still served; past it the connection
// hears 408 or is closed.
TEST_F(ServerLimitsTest, SlowRequestsMeetDeadlinesForHeadersBodyAndTheNextRequest) {
  Start([](BackendOptions& options) {
    options.headerMilliseconds = 1000;
    options.bodyMilliseconds = 2000;
    options.idleMilliseconds = 500;
  });
  RawHttp onTime(Port());
  const std::string head = onTime.Head("GET / HTTP/1.1");
  ASSERT_TRUE(onTime.Send(head));
  Sync();
  backend_->AdvanceMilliseconds(999);
  ASSERT_TRUE(onTime.Send("\r\n"));
  EXPECT_EQ(onTime.Read().status, 200);

  // Kept alive after its answer, the connection may wait a while for its
  // next request; one that begins just before the idle time ends has the
  // whole header time from there.
  backend_->AdvanceMilliseconds(499);
  EXPECT_EQ(onTime.Request("GET", "/").status, 200);
  backend_->AdvanceMilliseconds(499);
  ASSERT_TRUE(onTime.Send("GET / HTTP/1.1\r\n"));
  Sync();
  backend_->AdvanceMilliseconds(999);
  ASSERT_TRUE(onTime.Send("Host: " + onTime.Host() + "\r\n\r\n"));
  EXPECT_EQ(onTime.Read().status, 200);
  bool ended = false;
  for (int i = 0; i < 5 && !ended; ++i) {
    backend_->AdvanceMilliseconds(501);
    ended = onTime.EndsWithin(300);
  }
  EXPECT_TRUE(ended);

  // Bytes that keep coming do not move the deadline: neither a request line
  // sent slowly nor empty lines before one.
  for (const std::string first : {"G", "\r\n"}) {
    SCOPED_TRACE(first == "G" ? "slow request line" : "empty lines");
    RawHttp trickling(Port());
    ASSERT_TRUE(trickling.Send(first));
    Sync();
    backend_->AdvanceMilliseconds(600);
    ASSERT_TRUE(trickling.Send(first == "G" ? "ET / HTTP/1.1\r\n" : "\r\n\r\n"));
    backend_->AdvanceMilliseconds(401);
    auto reply = trickling.Read(3000);
    EXPECT_TRUE(reply.status == 408 || reply.status == 0) << reply.status;
    EXPECT_TRUE(trickling.EndsWithin(3000));
  }

  // The body: its first three bytes sent, the rest within its time or never.
  AppMessage message;
  message.Subject = "slow";
  const auto body = engine::json::Serialize(message);
  auto post = [&](const RawHttp& http) {
    return http.Head("POST " + std::string(routes::kAppMessagePath) + " HTTP/1.1") +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  };
  RawHttp bodyOnTime(Port());
  ASSERT_TRUE(bodyOnTime.Send(post(bodyOnTime) + body.substr(0, 3)));
  Sync();
  backend_->AdvanceMilliseconds(1999);
  ASSERT_TRUE(bodyOnTime.Send(body.substr(3)));
  EXPECT_EQ(bodyOnTime.Read().status, 200);
  RawHttp bodyLate(Port());
  ASSERT_TRUE(bodyLate.Send(post(bodyLate) + body.substr(0, 3)));
  Sync();
  EXPECT_EQ(AdvanceUntilAnswered(bodyLate, 2001), 408);
}

// Peers on loopback share one address, so no cap counts connections by it:
// a process holding more than an address may hold locks nobody out.
TEST_F(ServerLimitsTest, LoopbackPeersAreNotCountedByAddress) {
  Start([](BackendOptions& options) { options.maxClientConnections = 3; });
  std::vector<std::unique_ptr<RawHttp>> held;
  for (int i = 0; i < 10; ++i) held.push_back(std::make_unique<RawHttp>(Port()));
  Sync();
  RawHttp next(Port());
  EXPECT_EQ(next.Request("GET", "/").status, 200);
  EXPECT_EQ(held.front()->Request("GET", "/").status, 200);
}

// What the application routes keep in memory is bounded: a client's latest
// 50 of each kind and 500 in all. A client over its share evicts only its
// own oldest; a message beyond the record size is refused.
TEST_F(ServerLimitsTest, AClientOverItsShareOfTheKeptRecordsEvictsOnlyItsOwnOldest) {
  sample_backend::SampleBackendState state;
  auto message = [](const std::string& subject) {
    AppMessage body;
    body.Subject = subject;
    return body;
  };
  for (int i = 0; i < 3; ++i) state.AddMessage(message("b" + std::to_string(i)), "192.0.2.2");
  for (int i = 0; i < 60; ++i) state.AddMessage(message("a" + std::to_string(i)), "192.0.2.1");
  std::set<std::string> kept;
  for (const auto& stored : state.Messages()) kept.insert(stored.Subject);
  EXPECT_EQ(kept.size(), 53u);
  EXPECT_FALSE(kept.contains("a9"));
  for (auto subject : {"a10", "a59", "b0", "b1", "b2"}) EXPECT_TRUE(kept.contains(subject)) << subject;

  Start();
  EXPECT_EQ(Post(routes::kAppMessagePath, engine::json::Serialize(message(std::string(20'000, 'x'))), "127.0.0.3").status,
            413);
}

// Support reports have a quota in the data folder (507 beyond it) and a
// client elsewhere a number an hour (429), which peers on loopback do not
// count; the event file is rotated at its size, so events take at most twice
// that; a client elsewhere posts so many event batches an hour.
TEST_F(ServerLimitsTest, ReportsAndEventsStayWithinTheirQuotas) {
  Start([](BackendOptions& options) {
    options.maxReports = 4;
    options.reportsPerClient = {2, 3600};
    options.maxEventFileBytes = 1024;
    options.eventPostsPerClient = {5, 3600};
  });
  const std::string form = "multipart/form-data; boundary=XyZ";
  const std::string report =
      "--XyZ\r\nContent-Disposition: form-data; name=\"summary\"\r\n\r\nIt froze.\r\n--XyZ--\r\n";
  // A peer elsewhere, as the HTTP layer hands its request on.
  auto remote = [&](std::string_view path, const std::string& body, const std::string& contentType) {
    sample_backend::RouteRequest request;
    request.method = "POST";
    request.path = std::string(path);
    request.headers.emplace("Content-Type", contentType);
    if (contentType == form) {
      request.parts = sample_backend::bodies::ParseMultipart(body, contentType).value();
    } else {
      request.body = body;
    }
    request.clientAddress = "192.0.2.7";
    return backend_->Server().Handle(request).status;
  };
  EXPECT_EQ(remote(routes::kSupportReportPath, report, form), 200);
  EXPECT_EQ(remote(routes::kSupportReportPath, report, form), 200);
  EXPECT_EQ(remote(routes::kSupportReportPath, report, form), 429);
  EXPECT_EQ(Post(routes::kSupportReportPath, report, "127.0.0.1", form).status, 200);
  EXPECT_EQ(Post(routes::kSupportReportPath, report, "127.0.0.1", form).status, 200);
  EXPECT_EQ(Post(routes::kSupportReportPath, report, "127.0.0.1", form).status, 507);
  backend_->AdvanceSeconds(3600);
  EXPECT_EQ(remote(routes::kSupportReportPath, report, form), 507);
  EXPECT_TRUE(backend_->LogHas("reached their quota"));
  std::size_t folders = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "data" / "support")) ++folders;
  EXPECT_EQ(folders, 4u);

  // Four batches of about 300 bytes: the fourth starts a new file.
  const std::string batch = R"({"event":")" + std::string(280, 'e') + "\"}\n";
  const std::string json = "application/json";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(remote(sample_backend::paths::kAnalyticsEventsPath, batch, json), 204) << i;
  }
  auto lines = [&](const char* name) {
    auto textOf = engine::files::ReadAllText(dir_ / "data" / "analytics" / name).value_or("");
    return std::count(textOf.begin(), textOf.end(), '\n');
  };
  EXPECT_EQ(lines("events.1.jsonl"), 3);
  EXPECT_EQ(lines("events.jsonl"), 1);
  EXPECT_EQ(remote(sample_backend::paths::kAnalyticsEventsPath, batch, json), 204);
  EXPECT_EQ(remote(sample_backend::paths::kAnalyticsEventsPath, batch, json), 429);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Post(sample_backend::paths::kAnalyticsEventsPath, batch, "127.0.0.1").status, 204) << i;
  }
}

// A speech engine that does not finish is ended at the time limit (504);
// runs have threads of their own and a short queue (503 beyond it), and
// other requests are answered meanwhile.
TEST_F(ServerLimitsTest, SpeechRunsAreBoundedInTimeAndNumber) {
  const auto program = dir_ / "slow-speech";
  ASSERT_TRUE(engine::files::WriteAtomically(program, "#!/bin/sh\nexec sleep 30\n"));
  fs::permissions(program, fs::perms(0755));
  Start([&](BackendOptions& options) {
    options.speechProgram = program.string();
    options.speechSeconds = 1;
    options.speechThreads = 1;
    options.maxWaitingSpeech = 1;
  });
  const auto token = StaffToken();
  ASSERT_FALSE(token.empty());
  namespace tts = routes::json::tts;
  auto generate = [&](RawHttp& http, const std::string& key) {
    engine::json::OrderedJson body = {{std::string(tts::kLanguage), "en"},     {std::string(tts::kTextKind), "body"},
                                      {std::string(tts::kEntryKey), key},      {std::string(tts::kSourceText), "Heart"},
                                      {std::string(tts::kText), "The heart."}, {std::string(tts::kVoice), "en"}};
    return http.Send(http.Build("POST",
                                    std::string(routes::kTtsItemPath) + key + "%7Cbody%7Cen" +
                                        std::string(routes::kTtsGenerateSuffix),
                                    body.dump(),
                                    {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}));
  };
  auto running = [&] {
    for (int i = 0; i < 200; ++i) {
      std::error_code error;
      for (auto it = fs::directory_iterator(dir_ / "data" / "speech", error); !error && it != fs::directory_iterator();
           it.increment(error)) {
        if (it->path().filename().string().starts_with("speak-")) return true;
      }
      // Only a bound for a server that never starts the run; nothing is timed.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  RawHttp first(Port());
  ASSERT_TRUE(generate(first, "heart"));
  ASSERT_TRUE(running());
  RawHttp second(Port());
  RawHttp third(Port());
  ASSERT_TRUE(generate(second, "lung"));
  ASSERT_TRUE(generate(third, "liver"));
  // One waits for the thread, the other is turned away at once.
  RawHttp* waiting = nullptr;
  for (int i = 0; i < 20 && !waiting; ++i) {
    if (second.Read(100).status == 503) waiting = &third;
    else if (third.Read(100).status == 503) waiting = &second;
  }
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(RawHttp(Port()).Request("GET", "/").status, 200);
  EXPECT_EQ(AdvanceUntilAnswered(first, 1001), 504);
  EXPECT_EQ(AdvanceUntilAnswered(*waiting, 1001), 504);
}

// A language keeps at most so many review records (507 for a new key beyond
// them, a known key still changes), and a change is one line added to the
// language's journal, not the record file written whole.
TEST_F(ServerLimitsTest, SpeechRecordsAreCappedAndAChangeWritesOneLine) {
  Start([](BackendOptions& options) { options.maxSpeechRecords = 2; });
  const auto token = StaffToken();
  ASSERT_FALSE(token.empty());
  auto approve = [&](const std::string& key) {
    RawHttp http(Port());
    return http
        .Request("POST", std::string(routes::kTtsItemPath) + key + "/" + std::string(routes::kTtsApproveAction),
                 R"({"language":"en"})", {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}})
        .status;
  };
  EXPECT_EQ(approve("heart"), 200);
  EXPECT_EQ(approve("lung"), 200);
  EXPECT_EQ(approve("liver"), 507);
  EXPECT_EQ(approve("heart"), 200);
  const auto speech = dir_ / "data" / "speech";
  EXPECT_FALSE(fs::exists(speech / "records-en.json"));
  auto journal = engine::files::ReadAllText(speech / "records-en.jsonl").value_or("");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 3);
}

}  // namespace
}  // namespace velmora::testing
