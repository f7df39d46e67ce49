// The velmora-backend program on a loopback port, as a hostile or careless
// client meets it over raw connections: where a sign-in code may go, slow
// and huge requests, many clients at once, answers in one write, and the
// files of its data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/web/Url.h"
#include "sample_backend/support/BackendProcess.h"
#include "sample_backend/support/RawHttp.h"
#include "support/RawConnection.h"
#include "support/TempDir.h"


namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
namespace oauth = routes::oauth;
using Query = std::vector<std::pair<std::string, std::string>>;

class HttpLimitsProcessTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), {"--pbkdf2-iterations", "1000"});
    server_ = std::make_unique<BackendProcess>(dir_ / "data", arguments);
  }
  int Port() const { return server_->Port(); }
  // The Host header that names the server.
  std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n"; }
  RawReply Post(std::string_view path, const std::string& body) {
    RawHttp http(Port());
    return http.Request("POST", std::string(path), body, {{"Content-Type", "application/json"}});
  }
  void Register(const std::string& email, const std::string& password) {
    ASSERT_EQ(Post(routes::kRegistrationCodePath, engine::json::Serialize(CodeRequestBody{email, "en"})).status, 200);
    ASSERT_EQ(Post(routes::kRegisterWithCodePath,
                   engine::json::Serialize(
                       RegistrationWithCodeBody{email, password, "", server_->LastCode(email), "", "", ""}))
                  .status,
              200);
  }
  static Query Challenge(std::string method = "S256") {
    return {{std::string(oauth::kCodeChallenge), engine::crypto::Base64UrlEncode(engine::crypto::Sha256("verifier"))},
            {std::string(oauth::kCodeChallengeMethod), std::move(method)}};
  }

  TempDir dir_{"velmora-http-limits"};
  std::unique_ptr<BackendProcess> server_;
};

// Only an http address of this machine receives a browser sign-in code, read
// as an address (user information would make the host the part after it),
// and only for an S256 challenge; the page may not be framed by another site.
TEST_F(HttpLimitsProcessTest, BrowserSignInSendsCodesOnlyToThisMachineForAnS256Challenge) {
  Start();
  Register("ann@example.org", "secret1");
  struct Case {
    std::string redirect;
    int status;
  };
  const Case cases[] = {
      {"http://127.0.0.1:5151/cb/", 200},
      {"http://localhost/cb", 200},
      {"http://LOCALHOST:5151/cb", 200},
      {"http://[::1]:1/", 200},
      {"http://127.0.0.1:65535", 200},
      {"http://localhost:80@evil.example/cb", 400},
      {"http://127.0.0.1:@evil.example/cb", 400},
      {"http://[::1]:1@evil.example/cb", 400},
      {"http://user@127.0.0.1/cb", 400},
      {"http://127.0.0.1.evil.example/cb", 400},
      {"http://127.0.0.1\\@evil.example/cb", 400},
      {"http://127.0.0.1:65536/cb", 400},
      {"http://127.0.0.1/cb#fragment", 400},
      {"https://127.0.0.1/cb", 400},
      {"http://evil.example/http://127.0.0.1/", 400},
  };
  for (const auto& c : cases) {
    auto query = Challenge();
    query.emplace_back(oauth::kRedirectUri, c.redirect);
    RawHttp http(Port());
    auto page = http.Request("GET", std::string(routes::kAuthorizePath) + "?" + engine::url::BuildQuery(query));
    EXPECT_EQ(page.status, c.status) << c.redirect;
    EXPECT_EQ(page.Header("X-Frame-Options"), "DENY") << c.redirect;
    EXPECT_EQ(page.Header("Content-Security-Policy"), "frame-ancestors 'none'") << c.redirect;
  }
  // Signing in on the form with such an address sends the browser nowhere.
  auto submit = [&](const std::string& redirect, const Query& challenge) {
    auto form = challenge;
    form.insert(form.end(), {{std::string(oauth::kRedirectUri), redirect},
                             {std::string(routes::json::account::kEmail), "ann@example.org"},
                             {std::string(routes::json::account::kPassword), "secret1"}});
    RawHttp http(Port());
    return http.Request("POST", std::string(routes::kAuthorizePath), engine::url::BuildQuery(form),
                        {{"Content-Type", "application/x-www-form-urlencoded"}});
  };
  auto evil = submit("http://localhost:80@evil.example/cb", Challenge());
  EXPECT_EQ(evil.status, 400);
  EXPECT_EQ(evil.Header("Location"), "");
  EXPECT_EQ(submit("http://127.0.0.1:5151/cb", Challenge()).status, 302);
  // Without a challenge, or with a plain one, no code is made.
  for (const auto& challenge : {Query{}, Challenge("plain"), Query{Challenge()[0]}}) {
    EXPECT_EQ(submit("http://127.0.0.1:5151/cb", challenge).status, 400) << challenge.size();
    auto query = challenge;
    query.emplace_back(oauth::kRedirectUri, "http://127.0.0.1:5151/cb");
    RawHttp http(Port());
    EXPECT_EQ(http.Request("GET", std::string(routes::kAuthorizePath) + "?" + engine::url::BuildQuery(query)).status,
              400);
  }
}

// Connections that trickle their request or send nothing hold no thread:
// a normal request is answered beside them.
TEST_F(HttpLimitsProcessTest, NormalRequestsAreAnsweredWhileSlowClientsHoldConnections) {
  Start();
  std::vector<std::unique_ptr<TricklingClient>> trickling;
  for (int i = 0; i < 24; ++i) {
    trickling.push_back(std::make_unique<TricklingClient>(Port(), "GET / HTTP/1.1\r\n" + HostLine() + "X-A: b"));
  }
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 60; ++i) silent.push_back(std::make_unique<RawConnection>(Port()));
  for (int i = 0; i < 3; ++i) {
    RawHttp http(Port());
    EXPECT_EQ(http.Request("GET", "/").status, 200) << i;
  }
  for (const auto& client : trickling) EXPECT_FALSE(client->Closed());
}

// A request's headers, its declared length and its body as sent or unpacked
// have limits, each known as soon as it is passed: a 100 MB body is refused
// before any of it came.
TEST_F(HttpLimitsProcessTest, HeadersAndBodiesAreBoundedAsTheyArrive) {
  Start({"--max-body", "65536"});
  auto answer = [&](const std::string& request) {
    RawHttp http(Port());
    http.Send(request);
    return http.Read().status;
  };
  std::string manyHeaders = "GET / HTTP/1.1\r\n" + HostLine();
  for (int i = 0; i < 50'000; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
  EXPECT_EQ(answer(manyHeaders + "\r\n"), 431);
  std::string fewHeaders = "GET / HTTP/1.1\r\n" + HostLine();
  for (int i = 0; i < 101; ++i) fewHeaders += "X-" + std::to_string(i) + ": v\r\n";
  EXPECT_EQ(answer(fewHeaders + "\r\n"), 431);
  EXPECT_EQ(answer("GET / HTTP/1.1\r\n" + HostLine() + "X-Long: " + std::string(40'000, 'a') + "\r\n\r\n"), 431);

  const std::string post = "POST " + std::string(routes::kSignInPath) + " HTTP/1.1\r\n" + HostLine();
  EXPECT_EQ(answer(post + "Content-Length: 100000000\r\n\r\n"), 413);
  std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 5; ++i) chunked += "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
  EXPECT_EQ(answer(chunked + "0\r\n\r\n"), 413);

  auto gzip = [](const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  };
  auto bomb = gzip(std::string(1 << 20, ' '));
  ASSERT_LT(bomb.size(), 65536u);
  EXPECT_EQ(answer(post + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n" + bomb),
            413);
  // A packed body within the limit is read as the client sent it.
  auto packed = gzip(engine::json::Serialize(CodeRequestBody{"ann@example.org", "en"}));
  EXPECT_EQ(answer("POST " + std::string(routes::kRegistrationCodePath) +
                   " HTTP/1.1\r\n" + HostLine() + "Content-Encoding: gzip\r\nContent-Length: " +
                   std::to_string(packed.size()) + "\r\n\r\n" + packed),
            200);
}

// The answer leaves in one write, so a kept-alive connection's next answer
// does not wait for the acknowledgement of its first part.
TEST_F(HttpLimitsProcessTest, EveryAnswerArrivesWhole) {
  Start();
  RawHttp http(Port());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(http.Send(http.Build("GET", "/api/app/ping")));
    auto bytes = http.ReadOnce();
    auto head = bytes.find("\r\n\r\n");
    ASSERT_NE(head, std::string::npos) << i;
    auto length = bytes.find("Content-Length: ");
    ASSERT_NE(length, std::string::npos) << i;
    EXPECT_EQ(bytes.size() - head - 4, std::stoul(bytes.substr(length + 16))) << i << ": " << bytes;
  }
}

// Two hundred clients (of four addresses) that connect at once, each kept
// alive after its answer, are all answered: none waits for another's
// connection to end.
TEST_F(HttpLimitsProcessTest, TwoHundredClientsConnectingAtOnceAreAllAnswered) {
  Start();
  std::vector<std::unique_ptr<RawHttp>> clients;
  for (int i = 0; i < 200; ++i) clients.push_back(std::make_unique<RawHttp>(Port(), "127.0.0." + std::to_string(1 + i % 4)));
  for (auto& client : clients) ASSERT_TRUE(client->Send(client->Build("GET", "/")));
  int answered = 0;
  for (auto& client : clients) answered += client->Read(5'000).status == 200 ? 1 : 0;
  EXPECT_EQ(answered, 200);
}

// The content routes never serve a file outside their folder, also not
// through a symbolic link; a link inside the folder is served.
TEST_F(HttpLimitsProcessTest, ContentLinksDoNotLeadOutOfTheContentFolder) {
  const auto assets = dir_ / "assets";
  engine::files::WriteAtomically(assets / "content" / "heart.md", "# Heart");
  engine::files::WriteAtomically(dir_ / "secret.txt", "not served");
  fs::create_symlink(dir_ / "secret.txt", assets / "content" / "escape.md");
  fs::create_directory_symlink(dir_.Path(), assets / "content" / "up");
  fs::create_symlink(assets / "content" / "heart.md", assets / "content" / "alias.md");
  Start({"--assets", assets.string()});
  struct Case {
    std::string name;
    int status;
  };
  for (const auto& c : {Case{"heart.md", 200}, Case{"alias.md", 200}, Case{"escape.md", 404}, Case{"up/secret.txt", 404}}) {
    RawHttp http(Port());
    auto reply = http.Request("GET", "/api/content/files/" + c.name);
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_EQ(reply.body.find("not served"), std::string::npos) << c.name;
  }
}

// The accounts, the token key and the reports are the server owner's alone.
TEST_F(HttpLimitsProcessTest, TheDataFolderIsReadableByItsOwnerOnly) {
  fs::create_directories(dir_ / "data");
  fs::permissions(dir_ / "data", fs::perms(0755));
  Start();
  Register("ann@example.org", "secret1");
  auto mode = [](const fs::path& path) { return static_cast<int>(fs::status(path).permissions() & fs::perms::mask); };
  EXPECT_EQ(mode(dir_ / "data"), 0700);
  for (auto name : {"accounts.sqlite", "accounts.sqlite-wal", "token-key.hex"}) {
    EXPECT_EQ(mode(dir_ / "data" / name), 0600) << name;
  }
}

// The exit code and output of velmora-backend run on a data folder it may
// not write, as an unprivileged user when the test runs as root (who may
// write anywhere); a server that starts after all is stopped after a while.
std::pair<int, std::string> RunOnReadOnlyFolder(const fs::path& data) {
  std::vector<std::string> prefix;
  if (geteuid() == 0) prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  std::string output;
  int exit = BackendProcess::RunCommand({"--data-dir", data.string(), "--port", "0"}, output, prefix, 15'000);
  return {exit, output};
}

// A data folder the server may not write stops it with a message that names
// the file and the cause, whether it is new or holds a database already.
TEST_F(HttpLimitsProcessTest, AReadOnlyDataFolderIsNamedWithItsCause) {
  if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run unprivileged";
  const auto root = dir_ / "ro";
  fs::create_directories(root);
  fs::permissions(dir_.Path(), fs::perms(0755));
  fs::permissions(root, fs::perms(0755));
  auto lock = [&](const fs::path& folder) {
    if (geteuid() == 0) {
      for (const auto& entry : fs::recursive_directory_iterator(folder)) chown(entry.path().c_str(), 65534, 65534);
      chown(folder.c_str(), 65534, 65534);
    }
    fs::permissions(folder, fs::perms(0555));
  };
  // An empty folder, and one the server used before.
  fs::create_directories(root / "empty");
  lock(root / "empty");
  {
    BackendProcess used(root / "used");
    used.Stop(SIGTERM);
  }
  fs::remove(root / "used" / "server.log");
  fs::remove(root / "used" / "port");
  lock(root / "used");
  for (auto name : {"empty", "used"}) {
    auto [exit, output] = RunOnReadOnlyFolder(root / name);
    EXPECT_NE(exit, 0) << name;
    EXPECT_NE(output.find((root / name / "accounts.sqlite").string()), std::string::npos) << output;
    EXPECT_NE(output.find("Permission denied"), std::string::npos) << output;
  }
  for (auto name : {"empty", "used"}) fs::permissions(root / name, fs::perms(0755));
}

}  // namespace
}  // namespace velmora::testing
