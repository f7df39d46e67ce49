// The sample backend's server object in process, over a temporary data folder
// and the built-in assets: what crosses its routes together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "sample_backend/server/BackendServer.h"
#include "support/TempDir.h"

namespace velmora::sample_backend {
namespace {

namespace crypto = engine::crypto;
using engine::json::Json;

class BackendServerTest : public ::testing::Test {
 protected:
  static BackendOptions Options(const std::filesystem::path& dataDir) {
    BackendOptions options;
    options.dataDir = dataDir;
    options.pbkdf2Iterations = 1000;
    return options;
  }

  RouteResponse Send(std::string method, std::string path, std::string body = {}, std::string token = {},
                     std::vector<std::pair<std::string, std::string>> query = {}) {
    RouteRequest request{std::move(method), std::move(path), std::move(query), {}, std::move(body), {}};
    if (!token.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
    return server_.Handle(request);
  }

  // Registers with the printed code and signs in; the access token.
  std::string SignedIn(const std::string& email) {
    EXPECT_EQ(Send("POST", std::string(routes::kRegistrationCodePath),
                   engine::json::Serialize(CodeRequestBody{email, "en"}))
                  .status,
              200);
    auto code = log_.back().substr(log_.back().size() - 4);
    EXPECT_EQ(Send("POST", std::string(routes::kRegisterWithCodePath),
                   engine::json::Serialize(RegistrationWithCodeBody{email, "secret1", "Ann", code, "", "", ""}))
                  .status,
              200);
    auto reply = Send("POST", std::string(routes::kSignInPath),
                      engine::json::Serialize(SignInBody{email, "secret1", "", "", ""}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return engine::json::Deserialize<TokenPairResponse>(reply.body).Tokens.value_or(RefreshTokenResponse{}).AccessToken;
  }

  testing::TempDir dir_{"velmora-backend-server"};
  std::vector<std::string> log_;
  BackendServer server_{Options(dir_ / "data"), [this](std::string_view line) { log_.emplace_back(line); },
                        [] { return std::int64_t{2'000'000'000}; }};
};

// A token that carries this server's signature but a header or claims of
// the wrong shape is refused like a forged one, never answered with 500.
TEST_F(BackendServerTest, ASignedTokenWithMalformedMembersIsRefused) {
  SignedIn("ann@example.org");
  auto key = crypto::FromHex(engine::text::Trim(engine::files::ReadAllText(dir_ / "data" / "token-key.hex").value()));
  ASSERT_TRUE(key);
  auto sign = [&](std::string_view header, std::string_view claims) {
    auto input = crypto::Base64UrlEncode(header) + "." + crypto::Base64UrlEncode(claims);
    return input + "." + crypto::Base64UrlEncode(crypto::HmacSha256(*key, crypto::AsBytes(input)));
  };
  const std::string claims = R"({"sub":"1","iat":2000000000,"exp":2000000600})";
  ASSERT_EQ(Send("GET", std::string(routes::kProfilePath), {}, sign(R"({"alg":"HS256"})", claims)).status, 200);
  struct Case {
    std::string header;
    std::string claims;
  };
  const Case cases[] = {
      {R"({"alg":5})", claims},
      {R"({"alg":null})", claims},
      {R"({"alg":["HS256"]})", claims},
      {R"({"alg":{"name":"HS256"}})", claims},
      {R"({"typ":"JWT"})", claims},
      {R"({"alg":"none"})", claims},
      {R"({"alg":"HS256"})", R"({"sub":1,"iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1","iat":"2000000000","exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"1","iat":2000000000,"exp":2.5e9})"},
      {R"({"alg":"HS256"})", R"({"sub":"1x","iat":2000000000,"exp":2000000600})"},
      {R"({"alg":"HS256"})", R"({"sub":"99999999999999999999","iat":2000000000,"exp":2000000600})"},
  };
  for (const auto& c : cases) {
    auto reply = Send("GET", std::string(routes::kProfilePath), {}, sign(c.header, c.claims));
    EXPECT_EQ(reply.status, 401) << c.header << " " << c.claims << " " << reply.body;
  }
}

}  // namespace
}  // namespace velmora::sample_backend
