// The velmora-backend program on a loopback port against what a hostile or
// careless local process does to it: connections held, trickled or filled
// with unfinished bodies, guesses that would trip limits counted per client,
// requests that bend the protocol, the descriptor limit, load, and a kill in
// the middle of registrations. Limits and time-outs are set small, so that
// nothing waits long; waits are bounds for a server that fails, never
// measurements.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "sample_backend/routes/AccountStore.h"
#include "sample_backend/server/SpeechService.h"
#include "sample_backend/support/BackendProcess.h"
#include "sample_backend/support/RawHttp.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using engine::json::Serialize;

// Real time, only as a bound or to let a client's bytes trickle.
void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Connections that each send `pattern` one byte at a time, over and over, a
// byte every `pauseMilliseconds`, all from one thread, until the server
// closes them or the object goes.
class SlowSenders {
 public:
  SlowSenders(int port, int count, std::string pattern, int pauseMilliseconds)
      : pattern_(std::move(pattern)), closed_(static_cast<std::size_t>(count)) {
    for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<RawHttp>(port));
    thread_ = std::thread([this, pauseMilliseconds] {
      for (std::size_t next = 0; !stop_; ++next) {
        for (std::size_t i = 0; i < connections_.size(); ++i) {
          // A closed connection fails the second send after its end.
          if (!closed_[i] && !connections_[i]->Send(std::string_view(pattern_).substr(next % pattern_.size(), 1))) {
            closed_[i] = true;
          }
        }
        for (int waited = 0; waited < pauseMilliseconds && !stop_; waited += 10) Sleep(10);
      }
    });
  }
  ~SlowSenders() {
    stop_ = true;
    thread_.join();
  }
  int Closed() const {
    int count = 0;
    for (const auto& closed : closed_) count += closed ? 1 : 0;
    return count;
  }
  int Count() const { return static_cast<int>(connections_.size()); }

 private:
  std::string pattern_;
  std::vector<std::unique_ptr<RawHttp>> connections_;
  std::vector<std::atomic<bool>> closed_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class HostileClientsProcessTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments = {}, int fileLimit = 0) {
    arguments.insert(arguments.begin(), {"--pbkdf2-iterations", "1000"});
    server_ = std::make_unique<BackendProcess>(dir_ / "data", arguments, 0, fileLimit);
  }
  int Port() const { return server_->Port(); }
  RawReply Post(std::string_view path, const std::string& body, const std::string& token = {}) {
    RawHttp http(Port());
    RawHttp::Headers headers = {{"Content-Type", "application/json"}};
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    return http.Request("POST", std::string(path), body, headers);
  }
  int Ping() {
    RawHttp http(Port());
    return http.Request("GET", "/api/app/ping").status;
  }
  int RequestCode(const std::string& email) {
    return Post(routes::kRegistrationCodePath, Serialize(CodeRequestBody{email, "en"})).status;
  }
  // The code the server printed for the address, once it has.
  std::string CodeFor(const std::string& email) {
    std::string code;
    for (int i = 0; i < 500 && code.empty(); ++i) {
      code = server_->LastCode(email);
      if (code.empty()) Sleep(10);
    }
    return code;
  }
  int Register(const std::string& email, const std::string& password) {
    if (int status = RequestCode(email); status != 200) return status;
    return Post(routes::kRegisterWithCodePath,
                Serialize(RegistrationWithCodeBody{email, password, "", CodeFor(email), "", "", ""}))
        .status;
  }
  RawReply SignIn(const std::string& email, const std::string& password) {
    return Post(routes::kSignInPath, Serialize(SignInBody{email, password, "", "", ""}));
  }
  int Count(std::string_view text) const {
    auto log = server_->Log();
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  static bool ClosedWithin(const SlowSenders& clients, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
      if (clients.Closed() == clients.Count()) return true;
      Sleep(50);
    }
    return false;
  }
  std::string PingHead() const {
    return "GET /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port()) + "\r\nX-A: b";
  }

  TempDir dir_{"velmora-hostile-clients"};
  std::unique_ptr<BackendProcess> server_;
};

// A process on this machine holding many idle connections, connections that
// stream empty lines or a byte a second, and unfinished bodies up to what
// the server holds, with guesses that would lock a client out where it
// counted by address: the application's own ping, sign-in and code request
// are still answered. The limits per e-mail address hold for everyone.
TEST_F(HostileClientsProcessTest, NoLocalClientLocksTheApplicationOut) {
  Start({"--max-client-connections", "4", "--header-timeout", "60000", "--body-timeout", "60000", "--idle-timeout",
         "60000", "--max-body", "262144", "--max-buffered-bytes", "524288"});
  ASSERT_EQ(Register("app@example.org", "secret1"), 200);

  std::vector<std::unique_ptr<RawHttp>> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawHttp>(Port()));
  SlowSenders emptyLines(Port(), 32, "\r\n", 20);
  SlowSenders byteASecond(Port(), 32, PingHead(), 1000);
  // Each body has its own first 64 KiB; beyond them all share 512 KiB, so
  // the later ones are refused once they end (they never do).
  std::vector<std::unique_ptr<RawHttp>> bodies;
  for (int i = 0; i < 16; ++i) {
    auto http = std::make_unique<RawHttp>(Port());
    ASSERT_TRUE(http->Send(http->Head("POST " + std::string(routes::kAppMessagePath) + " HTTP/1.1") +
                           "Content-Type: application/json\r\nContent-Length: 262144\r\n\r\n" +
                           std::string(200'000, ' ')));
    bodies.push_back(std::move(http));
  }
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(SignIn("made-up" + std::to_string(i) + "@example.org", "wrong").status, 401) << i;
  }
  for (int i = 0; i < 25; ++i) EXPECT_EQ(RequestCode("nobody" + std::to_string(i) + "@example.org"), 200) << i;

  EXPECT_EQ(Ping(), 200);
  EXPECT_EQ(SignIn("app@example.org", "secret1").status, 200);
  EXPECT_EQ(RequestCode("new@example.org"), 200);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RequestCode("new@example.org"), 200) << i;
  EXPECT_EQ(RequestCode("new@example.org"), 429);
  EXPECT_EQ(emptyLines.Closed(), 0);
  EXPECT_EQ(byteASecond.Closed(), 0);
}

// A request's head must come within the header time however its bytes keep
// coming (empty lines, a byte a second); a kept-alive connection whose next
// request begins before its idle time ends has the whole header time for it.
TEST_F(HostileClientsProcessTest, AHeadMustComeWithinTheHeaderTimeOfItsStart) {
  Start({"--header-timeout", "3000", "--idle-timeout", "3000"});
  SlowSenders emptyLines(Port(), 4, "\r\n", 20);
  SlowSenders byteASecond(Port(), 4, PingHead(), 1000);
  RawHttp kept(Port());
  ASSERT_EQ(kept.Request("GET", "/api/app/ping").status, 200);
  Sleep(1500);
  ASSERT_TRUE(kept.Send("GET /api/app/ping HTTP/1.1\r\n"));
  Sleep(2000);
  ASSERT_TRUE(kept.Send("Host: " + kept.Host() + "\r\n\r\n"));
  EXPECT_EQ(kept.Read().status, 200);
  EXPECT_TRUE(ClosedWithin(emptyLines, 15'000));
  EXPECT_TRUE(ClosedWithin(byteASecond, 15'000));
  EXPECT_EQ(Ping(), 200);
}

// The CPU time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto fields = engine::text::Split(text.substr(text.rfind(')') + 2), ' ');
  // utime and stime: the 14th and 15th fields, the 12th and 13th after the name.
  return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
}

// Out of descriptors, the server stops accepting until one is free, says so
// once, spends no CPU while it waits and answers again when connections end.
TEST_F(HostileClientsProcessTest, AtTheDescriptorLimitTheServerWaitsQuietlyAndAnswersAgain) {
  Start({"--header-timeout", "60000", "--idle-timeout", "60000"}, 64);
  std::vector<std::unique_ptr<RawHttp>> held;
  for (int i = 0; i < 100; ++i) held.push_back(std::make_unique<RawHttp>(Port()));
  const std::string_view limit = "resource limit";
  for (int i = 0; i < 200 && Count(limit) == 0; ++i) Sleep(50);
  ASSERT_EQ(Count(limit), 1) << server_->Log();
  const auto before = CpuTicks(server_->Pid());
  Sleep(1000);
  const auto used = CpuTicks(server_->Pid()) - before;
  // A loop that spun would use about a second's worth (100 ticks).
  EXPECT_LT(used, 30);
  EXPECT_EQ(Count(limit), 1);
  held.clear();
  RawHttp http(Port());
  EXPECT_EQ(http.Request("GET", "/api/app/ping").status, 200);
}

// The protocol as a loopback server meets it: the Host (or an absolute
// target's authority) must name this server; a later HTTP/1.x is read as
// 1.1; chunks must be the last coding and HTTP/1.0 is never read in chunks;
// a too-long request line is 414; a method a route does not serve is 405
// with the ones it does.
TEST_F(HostileClientsProcessTest, RequestsFollowTheProtocol) {
  Start();
  const auto port = std::to_string(Port());
  struct Case {
    std::string request;
    int status;
    std::string allow;
  };
  const Case cases[] = {
      {"GET /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200, ""},
      {"GET /api/app/ping HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", 200, ""},
      {"GET /api/app/ping HTTP/1.1\r\nHost: [::1]:" + port + "\r\n\r\n", 200, ""},
      {"GET /api/app/ping HTTP/1.0\r\nHost: LOCALHOST:" + port + "\r\n\r\n", 200, ""},
      {"GET /api/app/ping HTTP/1.1\r\n\r\n", 400, ""},
      {"GET /api/app/ping HTTP/1.0\r\n\r\n", 400, ""},
      {"GET /api/app/ping HTTP/1.1\r\nHost: evil.example:" + port + "\r\n\r\n", 400, ""},
      {"GET /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, ""},
      {"GET /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 400, ""},
      {"GET http://evil.example/api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 400, ""},
      {"POST /api/app/message HTTP/1.0\r\nHost: 127.0.0.1:" + port +
           "\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       400, ""},
      {"GET http://127.0.0.1:" + port + "/api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200, ""},
      {"GET /api/app/ping HTTP/1.2\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200, ""},
      {"POST /api/app/message HTTP/1.1\r\nHost: 127.0.0.1:" + port +
           "\r\nTransfer-Encoding: chunked, identity\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       400, ""},
      {"POST /api/app/message HTTP/1.1\r\nHost: 127.0.0.1:" + port +
           "\r\nTransfer-Encoding: gzip, chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       501, ""},
      {"GET /" + std::string(40'000, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 414, ""},
      {"DELETE /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 405, "GET, HEAD"},
      {"BREW /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nContent-Length: 0\r\n\r\n", 405, "POST"},
      {"GET /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 405, "POST"},
      {"PUT /api/user/profile HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nContent-Length: 0\r\n\r\n", 401, ""},
  };
  for (const auto& c : cases) {
    RawHttp http(Port());
    ASSERT_TRUE(http.Send(c.request));
    auto reply = http.Read();
    EXPECT_EQ(reply.status, c.status) << c.request.substr(0, 80);
    EXPECT_EQ(reply.Header("Allow"), c.allow) << c.request.substr(0, 80);
    if (c.status == 400 && c.request.find("chunked") != std::string::npos) EXPECT_TRUE(http.EndsWithin(5000));
  }

  // "100 Continue" goes only to a client of HTTP/1.1.
  const std::string body = Serialize(CodeRequestBody{"ann@example.org", "en"});
  for (std::string version : {"1.1", "1.0"}) {
    SCOPED_TRACE(version);
    RawHttp http(Port());
    ASSERT_TRUE(http.Send("POST " + std::string(routes::kRegistrationCodePath) + " HTTP/" + version +
                          "\r\nHost: " + http.Host() + "\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
    auto interim = http.ReadOnce(version == "1.1" ? 5000 : 500);
    EXPECT_EQ(interim.starts_with("HTTP/1.1 100"), version == "1.1") << interim;
    ASSERT_TRUE(http.Send(body));
    EXPECT_EQ(http.Read().status, 200);
  }
}

// A speech review record keeps its source text only up to the length of a
// text that is spoken.
TEST_F(HostileClientsProcessTest, SpeechRecordsKeepABoundedSourceText) {
  Start();
  ASSERT_EQ(Register("staff@example.org", "secret1"), 200);
  std::string output;
  ASSERT_EQ(BackendProcess::RunCommand({"--data-dir", (dir_ / "data").string(), "--make-staff", "staff@example.org"},
                                       output),
            0)
      << output;
  auto session = engine::json::TryDeserialize<TokenPairResponse>(SignIn("staff@example.org", "secret1").body);
  ASSERT_TRUE(session && session->Tokens);
  namespace tts = routes::json::tts;
  auto approve = [&](const std::string& key, std::size_t length) {
    engine::json::OrderedJson body = {{std::string(tts::kLanguage), "en"},
                                      {std::string(tts::kSourceText), std::string(length, 's')}};
    return Post(std::string(routes::kTtsItemPath) + key + "/" + std::string(routes::kTtsApproveAction), body.dump(),
                session->Tokens->AccessToken)
        .status;
  };
  constexpr auto kLimit = sample_backend::SpeechService::kMaxTextLength;
  EXPECT_EQ(approve("heart", kLimit), 200);
  EXPECT_EQ(approve("lung", kLimit + 1), 413);
  auto journal = engine::files::ReadAllText(dir_ / "data" / "speech" / "records-en.jsonl").value_or("");
  EXPECT_NE(journal.find("heart"), std::string::npos);
  EXPECT_EQ(journal.find("lung"), std::string::npos);
}

// The load the server holds: 50 kept-alive connections reading at once,
// 200 clients registering and signing in at once with no error and every
// account stored, and a request answered beside 300 slow clients.
TEST_F(HostileClientsProcessTest, TheServerHoldsItsLoad) {
  Start();
  {
    std::atomic<int> answered{0};
    std::vector<std::thread> readers;
    for (int c = 0; c < 50; ++c) {
      readers.emplace_back([&] {
        RawHttp http(Port());
        for (int i = 0; i < 20; ++i) answered += http.Request("GET", "/api/app/ping").status == 200 ? 1 : 0;
      });
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(answered, 1000);
  }
  {
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 200; ++c) {
      clients.emplace_back([&, c] {
        const auto email = "user" + std::to_string(c) + "@load.example";
        if (Register(email, "password1") != 200 || SignIn(email, "password1").status != 200) ++failed;
      });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(failed, 0);
    sample_backend::AccountStore store(dir_ / "data" / "accounts.sqlite");
    int missing = 0;
    for (int c = 0; c < 200; ++c) missing += store.FindByEmail("user" + std::to_string(c) + "@load.example") ? 0 : 1;
    EXPECT_EQ(missing, 0);
  }
  SlowSenders slow(Port(), 300, PingHead(), 500);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ping(), 200) << i;
  EXPECT_EQ(slow.Closed(), 0);
}

// A SIGKILL in the middle of registrations loses no account whose
// registration the server had answered.
TEST_F(HostileClientsProcessTest, AKillMidRegistrationsLosesNoAnsweredAccount) {
  Start();
  std::mutex mutex;
  std::vector<std::string> answered;
  std::atomic<bool> killed{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < 20; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; !killed; ++i) {
        const auto email = "user" + std::to_string(c) + "-" + std::to_string(i) + "@kill.example";
        if (Register(email, "password1") != 200) return;
        std::lock_guard lock(mutex);
        answered.push_back(email);
      }
    });
  }
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard lock(mutex);
      if (answered.size() >= 100) break;
    }
    Sleep(10);
  }
  server_->Stop(SIGKILL);
  killed = true;
  for (auto& client : clients) client.join();
  ASSERT_GE(answered.size(), 100u);
  Start();
  sample_backend::AccountStore store(dir_ / "data" / "accounts.sqlite");
  int missing = 0;
  for (const auto& email : answered) missing += store.FindByEmail(email) ? 0 : 1;
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace velmora::testing
