// The sample backend's server object in process, over a temporary data folder
// and the built-in assets: what crosses its routes together (tokens, the
// configuration and its pictures, the staff-only speech routes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "sample_backend/server/BackendServer.h"
#include "sample_backend/server/ConfigDocument.h"
#include "sample_backend/server/ServerPaths.h"
#include "support/TempDir.h"

namespace velmora::sample_backend {
namespace {

namespace crypto = engine::crypto;
using engine::json::Json;

// Drives the server by calling Handle directly, so most tests here need no socket. Each test gets
// its own data folder, log and server, so accounts and tokens made in one test are unknown to the
// next. The server reads time from a fixed clock, which lets a test write token times as plain
// numbers.
class BackendServerTest : public ::testing::Test {
 protected:
  // Static, because it supplies the server's constructor argument and also lets a test build a
  // second set of options over the same data folder. The low iteration count keeps the password
  // hashing behind each registration and sign-in short.
  static BackendOptions Options(const std::filesystem::path& dataDir) {
    BackendOptions options;
    options.dataDir = dataDir;
    options.pbkdf2Iterations = 1000;
    return options;
  }

  // Performs one request in process and returns the route's reply. The body, token and query may
  // be left out.
  RouteResponse Send(std::string method, std::string path, std::string body = {}, std::string token = {},
                     std::vector<std::pair<std::string, std::string>> query = {}) {
    RouteRequest request{std::move(method), std::move(path), std::move(query), {}, std::move(body), {}};
    // An empty token sends no Authorization header at all, rather than a header with an empty
    // value. The anonymous requests below rely on this.
    if (!token.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
    return server_.Handle(request);
  }

  // Registers with the printed code and signs in; the access token.
  std::string SignedIn(const std::string& email) {
    // The checks in this helper are EXPECT, not ASSERT, because a fatal assertion can only be used
    // in a function that returns void. A failed step is therefore reported and the helper carries
    // on.
    EXPECT_EQ(Send("POST", std::string(routes::kRegistrationCodePath),
                   engine::json::Serialize(CodeRequestBody{email, "en"}))
                  .status,
              200);
    // The code is taken as the last four characters of the newest log line. This holds only while
    // the code request's line ends with the code and nothing else is logged after it.
    auto code = log_.back().substr(log_.back().size() - 4);
    EXPECT_EQ(Send("POST", std::string(routes::kRegisterWithCodePath),
                   engine::json::Serialize(RegistrationWithCodeBody{email, "secret1", "Ann", code, "", "", ""}))
                  .status,
              200);
    auto reply = Send("POST", std::string(routes::kSignInPath),
                      engine::json::Serialize(SignInBody{email, "secret1", "", "", ""}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    // A reply without Tokens gives an empty string, which Send then treats as no token.
    return engine::json::Deserialize<TokenPairResponse>(reply.body).Tokens.value_or(RefreshTokenResponse{}).AccessToken;
  }

  // The declaration order matters: the server is built from a path inside dir_ and logs into log_,
  // so both must exist before it and outlive it. Members are destroyed in reverse, so the server
  // goes first and the folder last.
  testing::TempDir dir_{"velmora-backend-server"};
  std::vector<std::string> log_;
  // The clock always answers 2000000000, so a token's "exp" of 2000000600 lies ten minutes ahead
  // however long the test runs.
  BackendServer server_{Options(dir_ / "data"), [this](std::string_view line) { log_.emplace_back(line); },
                        [] { return std::int64_t{2'000'000'000}; }};
};

// A token that carries this server's signature but a header or claims of
// the wrong shape is refused like a forged one, never answered with 500.
TEST_F(BackendServerTest, ASignedTokenWithMalformedMembersIsRefused) {
  // The session of a real sign-in, which a well-formed token must name.
  auto real = SignedIn("ann@example.org");
  // Cuts out the claims between the first and last dot. For "aa.bbb.cc" the dots are at 2 and 6,
  // so the cut starts at 3 and takes 6 - 2 - 1 = 3 characters, "bbb".
  auto middle = real.substr(real.find('.') + 1, real.rfind('.') - real.find('.') - 1);
  auto sid = Json::parse(crypto::ToText(crypto::Base64UrlDecode(middle).value()))["sid"].get<std::string>();
  // The server's own signing key, read as hex text from its data folder. Signing with it leaves
  // the header or the claims as the only reason for a refusal below.
  auto key = crypto::FromHex(engine::text::Trim(engine::files::ReadAllText(dir_ / "data" / "token-key.hex").value()));
  ASSERT_TRUE(key);
  // The signature covers the two encoded parts joined by the dot, not the raw JSON, so any text
  // can be signed, including a header or claims of the wrong shape.
  auto sign = [&](std::string_view header, std::string_view claims) {
    auto input = crypto::Base64UrlEncode(header) + "." + crypto::Base64UrlEncode(claims);
    return input + "." + crypto::Base64UrlEncode(crypto::HmacSha256(*key, crypto::AsBytes(input)));
  };
  // Ends with a comma so that it can be spliced between "sub" and "iat" in the claims below.
  const std::string session = R"("sid":")" + sid + R"(",)";
  const std::string claims = R"({"sub":"1",)" + session + R"("iat":2000000000,"exp":2000000600})";
  // The control case: a hand-signed, well-formed token is accepted. Without it, a mistake in sign
  // would make every case below answer 401 and the test would pass for the wrong reason.
  ASSERT_EQ(Send("GET", std::string(routes::kProfilePath), {}, sign(R"({"alg":"HS256"})", claims)).status, 200);
  struct Case {
    std::string header;
    std::string claims;
  };
  // The first six cases pair good claims with a bad header; the others keep the good header and
  // spoil the claims. The twenty-digit "sub" is larger than a 64-bit integer can hold, and 2.5e9
  // is a number but not written as an integer. In the last two, "iat" is 3600 seconds ahead of the
  // clock, and "exp" is 3153600000 seconds after "iat", which is 100 years of 365 days.
  const Case cases[] = {
      {R"({"alg":5})", claims},
      {R"({"alg":null})", claims},
      {R"({"alg":["HS256"]})", claims},
      {R"({"alg":{"name":"HS256"}})", claims},
      {R"({"typ":"JWT"})", claims},
      {R"({"alg":"none"})", claims},
      {R"({"alg":"HS256"})", R"({"sub":1,)" + session + R"("iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1",)" + session + R"("iat":"2000000000","exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1",)" + session + R"("iat":2000000000,"exp":2.5e9})"},
      {R"({"alg":"HS256"})", R"({"sub":"1x",)" + session + R"("iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"99999999999999999999",)" + session + R"("iat":2000000000,"exp":2000000600})"},
      // No session, one of another sign-in, one of the wrong type.
      {R"({"alg":"HS256"})", R"({"sub":"1","iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1","sid":"0011","iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1","sid":7,"iat":2000000000,"exp":2000000600})"},
      // Issued in the future, or for a hundred years.
      {R"({"alg":"HS256"})", R"({"sub":"1",)" + session + R"("iat":2000003600,"exp":2000004200})"},
      {R"({"alg":"HS256"})", R"({"sub":"1",)" + session + R"("iat":2000000000,"exp":5153600000})"},
  };
  for (const auto& c : cases) {
    // Each token goes to the same route as the control case, so the token is the only thing that
    // differs.
    auto reply = Send("GET", std::string(routes::kProfilePath), {}, sign(c.header, c.claims));
    EXPECT_EQ(reply.status, 401) << c.header << " " << c.claims << " " << reply.body;
  }
}

// Once it listens, the configuration links the profile's terms of use and
// privacy notice to the server's own two pages.
TEST_F(BackendServerTest, TheConfigurationLinksTheServersOwnTermsAndPrivacyPages) {
  // Binding comes before the configuration is requested, because the links contain the port. The
  // requests themselves still go through Handle and not through that port.
  const int port = server_.Bind();
  ASSERT_GT(port, 0);
  auto reply = Send("GET", std::string(routes::kAppConfigPath), {}, {}, {{std::string(routes::kConfigLanguageKey), "ru"}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto links = Json::parse(reply.body)["links"];
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* key;
    const char* path;
    const char* title;
  };
  // Each page must be linked under its key, be served as HTML with its own heading, and refuse a
  // POST with 405 rather than 404, since the path exists.
  for (auto c : {Case{"terms", "/pages/terms", "<h1>Terms of use</h1>"}, Case{"privacy", "/pages/privacy", "<h1>Privacy</h1>"}}) {
    ASSERT_TRUE(links.contains(c.key)) << links.dump();
    EXPECT_EQ(links[c.key], base + c.path);
    auto page = Send("GET", c.path);
    EXPECT_EQ(page.status, 200) << c.path;
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find(c.title), std::string::npos) << page.body;
    auto posted = Send("POST", c.path);
    EXPECT_EQ(posted.status, 405) << c.path;
  }
  EXPECT_EQ(Send("GET", "/pages/other").status, 404);
  server_.Stop();
}

// The configuration serves the built-in stories and announcements, and their
// pictures come from the server.
TEST_F(BackendServerTest, TheConfigurationCarriesTheBuiltInCardsAndTheirPictures) {
  // The expected values are read from the shipped asset itself, so editing the cards does not
  // break the test as long as its minimum counts hold.
  auto cardsText = engine::files::ReadAllText(engine::BuildPaths::DefaultAssetsDir() / "sections" / "cards.json");
  ASSERT_TRUE(cardsText);
  // The last argument makes the parser skip comments in the asset; the one before it keeps
  // exceptions on, so a broken asset fails the test.
  auto cards = Json::parse(*cardsText, nullptr, true, true);
  auto reply = Send("GET", std::string(routes::kAppConfigPath), {}, {}, {{std::string(routes::kConfigLanguageKey), "en"}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto config = Json::parse(reply.body);
  EXPECT_EQ(config[std::string(routes::kConfigLanguageKey)], "en");
  for (auto block : {"stories", "announcements"}) {
    ASSERT_TRUE(config.contains(block)) << block;
    // Equal counts show that no entry was dropped. The minimum of two below keeps two empty lists
    // from passing as equal.
    EXPECT_EQ(config[block]["entries"].size(), cards[block]["entries"].size()) << block;
    EXPECT_GE(config[block]["entries"].size(), 2u) << block;
  }
  EXPECT_EQ(config["switches"], cards["switches"]);
  EXPECT_EQ(config["actions"], cards["actions"]);

  // Counts the pictures really fetched, because entries without an "imageUrl" are skipped and the
  // loop could otherwise pass without checking one.
  int pictures = 0;
  for (auto block : {"stories", "announcements"}) {
    for (const auto& entry : config[block]["entries"]) {
      if (!entry.contains("imageUrl")) continue;
      auto address = entry["imageUrl"].get<std::string>();
      // Fatal, because the name is cut off below by the prefix's length and would be meaningless
      // for another address. The address has no host, so it can be sent as a request path as it
      // stands.
      ASSERT_TRUE(address.starts_with(paths::kSectionPicturesPath)) << address;
      auto picture = Send("GET", address);
      ASSERT_EQ(picture.status, 200) << address;
      EXPECT_EQ(picture.contentType, "image/png");
      auto name = address.substr(paths::kSectionPicturesPath.size());
      EXPECT_EQ(picture.body,
                engine::files::ReadAllText(engine::BuildPaths::DefaultAssetsDir() / "sections" / "pictures" / name));
      ++pictures;
    }
  }
  EXPECT_GE(pictures, 3);
  // Decoded, the name is "../cards.json", a file that does exist one level above the pictures. It
  // must be refused as a bad name with 400, whereas a well-formed name with no file behind it
  // gives 404.
  EXPECT_EQ(Send("GET", std::string(paths::kSectionPicturesPath) + "..%2Fcards.json").status, 400);
  EXPECT_EQ(Send("GET", std::string(paths::kSectionPicturesPath) + "missing.png").status, 404);
}

// Calls ConfigDocument::Build without a server. References under "sections/pictures/" become
// server paths ending in ".png", both on the entry and inside its language blocks; other addresses
// stay as written.
TEST(ConfigDocumentTest, EveryBuiltInPictureReferencePointsAtTheServerAndDamagedCardsAreLeftOut) {
  testing::TempDir assets("velmora-config-assets");
  // Holds one reference of each kind: "sections/pictures/a" must become the server's prefix plus
  // "a.png", while the https address and "other/d" must come through unchanged. The "unknown"
  // block must not reach the document.
  engine::files::WriteAtomically(assets / "sections" / "cards.json", R"({
    "stories": {"entries": [{"id": "a", "imageUrl": "sections/pictures/a",
                             "en": {"imageUrl": "sections/pictures/b"}, "ru": {"imageUrl": "https://x.example/c.png"}}]},
    "announcements": {"enabled": true, "entries": [{"id": "n", "imageUrl": "other/d"}]},
    "unknown": 1})");
  std::vector<std::string> log;
  // One folder serves as both assets and data folder. It has no update.json, and the empty log
  // checked below shows that its absence is not reported.
  auto document =
      ConfigDocument::Build(assets.Path(), assets.Path(), [&](std::string_view line) { log.emplace_back(line); });
  const std::string prefix(paths::kSectionPicturesPath);
  auto story = document["stories"]["entries"][0];
  EXPECT_EQ(story["imageUrl"], prefix + "a.png");
  EXPECT_EQ(story["en"]["imageUrl"], prefix + "b.png");
  EXPECT_EQ(story["ru"]["imageUrl"], "https://x.example/c.png");
  EXPECT_EQ(document["announcements"]["entries"][0]["imageUrl"], "other/d");
  EXPECT_TRUE(document["announcements"]["enabled"]);
  EXPECT_FALSE(document.contains("unknown"));
  EXPECT_TRUE(log.empty());

  // The first text is not JSON at all; the second parses but is an array, not an object. Both must
  // cost only the cards: the rest of the document is still built and one line is logged.
  for (std::string damaged : {"{not json", "[1]"}) {
    engine::files::WriteAtomically(assets / "sections" / "cards.json", damaged);
    log.clear();
    auto fallback =
        ConfigDocument::Build(assets.Path(), assets.Path(), [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_FALSE(fallback.contains("stories")) << damaged;
    EXPECT_EQ(fallback["server"], "velmora-backend");
    EXPECT_EQ(log.size(), 1u) << damaged;
  }
}

// An update the operator puts in the data folder is the configuration's
// update block, beside the cards; a damaged one is logged and left out.
TEST(ConfigDocumentTest, TheDataFoldersUpdateFileIsTheUpdateBlock) {
  testing::TempDir assets("velmora-config-assets");
  testing::TempDir data("velmora-config-data");
  engine::files::WriteAtomically(assets / "sections" / "cards.json", R"({"stories": {"entries": []}})");
  std::vector<std::string> log;
  // Clears the log before each build, so log.size() counts the lines of the latest build alone.
  // Each call builds from the folders again and so sees the file as last written.
  auto build = [&] {
    log.clear();
    return ConfigDocument::Build(assets.Path(), data.Path(), [&](std::string_view line) { log.emplace_back(line); });
  };
  EXPECT_FALSE(build().contains("update")) << "no file: no update";
  engine::files::WriteAtomically(data / "update.json", R"({"version": "2", "minimumVersion": "2",
      "link": "https://velmora.example/download", "en": {"title": "Velmora 2"}})");
  auto document = build();
  ASSERT_TRUE(document.contains("update"));
  EXPECT_EQ(document["update"]["version"], "2");
  EXPECT_EQ(document["update"]["en"]["title"], "Velmora 2");
  EXPECT_TRUE(document.contains("stories"));
  // Each round overwrites the good update file. The cards must survive the damage, since the two
  // files are read independently.
  for (std::string damaged : {"{not json", "[2]"}) {
    engine::files::WriteAtomically(data / "update.json", damaged);
    auto without = build();
    EXPECT_FALSE(without.contains("update")) << damaged;
    EXPECT_TRUE(without.contains("stories")) << damaged;
    EXPECT_EQ(log.size(), 1u) << damaged;
  }
}

// The speech routes serve staff accounts only; the staff command gives the
// role in the data folder, beside the running server.
TEST_F(BackendServerTest, TheSpeechRoutesAreForStaffWhichTheStaffCommandMakes) {
  // The token is issued before the account has the staff role and is used unchanged to the end.
  // Without a token the route answers 401; with a valid token but no role it answers 403.
  auto token = SignedIn("ann@example.org");
  EXPECT_EQ(Send("GET", std::string(routes::kTtsStatusPath)).status, 401);
  EXPECT_EQ(Send("GET", std::string(routes::kTtsStatusPath), {}, token).status, 403);
  EXPECT_EQ(Send("GET", std::string(routes::kTtsRecordsPath) + "en", {}, token).status, 403);

  // MakeStaff is static and works from the options alone, here over the data folder that server_
  // has open.
  auto options = Options(dir_ / "data");
  // The capitals and the trailing space must not matter: the account is found, and the message
  // names it in lower case.
  options.makeStaff = "Ann@Example.org ";
  std::string message;
  ASSERT_TRUE(BackendServer::MakeStaff(options, message)) << message;
  EXPECT_NE(message.find("ann@example.org"), std::string::npos);
  // The same token is now accepted, so the role is looked up on the server for the request and not
  // read from the token. No new sign-in is needed.
  EXPECT_EQ(Send("GET", std::string(routes::kTtsStatusPath), {}, token).status, 200);
  auto profile = engine::json::Deserialize<UserProfileResponse>(Send("GET", std::string(routes::kProfilePath), {}, token).body);
  EXPECT_EQ(profile.Roles, std::vector<std::string>{std::string(routes::kStaffRole)});

  // No account was registered for this address, so the command must fail and name the address in
  // its message.
  options.makeStaff = "bob@example.org";
  EXPECT_FALSE(BackendServer::MakeStaff(options, message));
  EXPECT_NE(message.find("bob@example.org"), std::string::npos);
  // A folder that does not exist must make the command fail without leaving a new, empty account
  // database there.
  options.dataDir = dir_ / "nothing-here";
  EXPECT_FALSE(BackendServer::MakeStaff(options, message));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nothing-here" / "accounts.sqlite"));
}

}  // namespace
}  // namespace velmora::sample_backend
