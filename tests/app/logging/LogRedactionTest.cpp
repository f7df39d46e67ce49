#include "app/logging/LogRedaction.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ScanSteps.h"
#include "support/RepeatedText.h"

namespace velmora {
namespace {

class LogRedactionTest : public ::testing::Test {
 protected:
  LogRedactionTest() { LogRedaction::SetHomeFolderOverride("/home/anna"); }
  ~LogRedactionTest() override { LogRedaction::SetHomeFolderOverride(""); }
};

void ExpectRedacted(const std::pair<std::string, std::string>& row) {
  const auto& [text, redacted] = row;
  EXPECT_EQ(LogRedaction::Redact(text), redacted) << text;
  EXPECT_EQ(LogRedaction::Redact(redacted), redacted) << "a redacted text stays as it is: " << text;
}

TEST_F(LogRedactionTest, PrivateTextIsTakenOutAndTheRestOfTheLineStays) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP 404 from GET https://api.example/auth/exists?email=anna%40mail.org: HTTP/1.1 404",
       "HTTP 404 from GET https://api.example/auth/exists?<query>: HTTP/1.1 404"},
      {"path /api/media/x.png?sig=abc#top done", "path /api/media/x.png?<query> done"},
      {"(see https://x.example/a?b=c).", "(see https://x.example/a?<query>)."},
      {"a question? yes", "a question? yes"},
      {"no account for Anna.Maria+test@mail.example.org, sorry", "no account for <e-mail>, sorry"},
      {"user@localhost and a@b.c stay", "user@localhost and a@b.c stay"},
      {"token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI5In0.sig-_Ab1 here", "token <token> here"},
      {"Bearer abc.DEF+/=123 sent", "Bearer <token> sent"},
      {"password=hunter22&email_ok=1 code=4821", "password=<withheld>&email_ok=1 code=<withheld>"},
      {R"({"refresh_token": "r-1\"x", "name":"Anna"})", R"({"refresh_token": <withheld>, "name":"Anna"})"},
      {R"({"code":"a\\", "name":"Anna"})", R"({"code":<withheld>, "name":"Anna"})"},
      {"a codebook=3 and barcode=5 stay", "a codebook=3 and barcode=5 stay"},
      {"cannot read /home/anna/.local/share/velmora/x.img", "cannot read ~/.local/share/velmora/x.img"},
      {"/home/annabel/file stays", "/home/annabel/file stays"},
      {"file:///home/anna/home/anna/x and x/home/anna/y", "file://~/home/anna/x and x/home/anna/y"},
      {"Плечевая кость «левая» 12 ms", "Плечевая кость «левая» 12 ms"},
  };
  for (const auto& row : cases) ExpectRedacted(row);
}

// The kinds of secret that used to pass, each with a neighbour that must stay.
TEST_F(LogRedactionTest, SecretsInOtherFormsAreTakenOutToo) {
  const std::pair<std::string, std::string> cases[] = {
      // Percent-encoded e-mail addresses, in a path and in text.
      {"GET https://api.example/api/users/jane%40example.com/profile: 404",
       "GET https://api.example/api/users/<e-mail>/profile: 404"},
      {"no account jane.doe%2Bx%40example%2Ecom here", "no account <e-mail> here"},
      {"100%40 of 12%", "100%40 of 12%"},
      // User information in an address.
      {"GET http://jane:hunter2@localhost/api/x failed", "GET http://localhost/api/x failed"},
      {"fetching //jane:pw@cdn.example/x.png", "fetching //cdn.example/x.png"},
      {"GET //jane:pw@cdn.example/r?u=https://x.example/", "GET //cdn.example/r?<query>"},
      {"see jane@example.com,https://x.example/a?q=1", "see <e-mail>,https://x.example/a?<query>"},
      // Any Authorization value, to the end of its line.
      {"Authorization: Basic amFuZTpodW50ZXIy\nHost: x", "Authorization: <withheld>\nHost: x"},
      {"Authorization: Bearer abc.DEF+/=123", "Authorization: <withheld>"},
      {"proxy-authorization: Negotiate YII=", "proxy-authorization: <withheld>"},
      {R"({"Authorization":"Basic eA==","Accept":"x"})", R"({"Authorization":<withheld>,"Accept":"x"})"},
      // JSON quoted inside JSON, one and two levels deep.
      {R"({"message":"{\"password\":\"x\"}"})", R"({"message":"{\"password\":<withheld>}"})"},
      {R"({"m":"{\"token\":\"a\\\"b\",\"name\":\"Anna\"}"})", R"({"m":"{\"token\":<withheld>,\"name\":\"Anna\"}"})"},
      {R"(x: "{\"a\":\"{\\\"otp\\\":\\\"4821\\\"}\"}")", R"(x: "{\"a\":\"{\\\"otp\\\":<withheld>}\"}")"},
      // Field names in other spellings, and "name: value".
      {"refreshToken=r1 client_secret=s2 api_key=k3 otp=123456 session_id=abc verification_code=4821",
       "refreshToken=<withheld> client_secret=<withheld> api_key=<withheld> otp=<withheld> session_id=<withheld> "
       "verification_code=<withheld>"},
      {R"({"accessToken":"a","X-Api-Key":"k","apikey":"k2","SessionId":7})",
       R"({"accessToken":<withheld>,"X-Api-Key":<withheld>,"apikey":<withheld>,"SessionId":<withheld>})"},
      {"password: hunter2, next", "password: <withheld>, next"},
      {"run --password=hunter2 -v", "run --password=<withheld> -v"},
      {std::string(70, 'x') + "_password=hunter2", std::string(70, 'x') + "_password=<withheld>"},
      {"Verification code: 482193 sent", "Verification code: <withheld> sent"},
      {"No usable access token: The session expired", "No usable access token: The session expired"},
      {"Quiz session: started, key frames: 12", "Quiz session: started, key frames: 12"},
      {"status_code=404 language-code=ru decode=ok", "status_code=404 language-code=ru decode=ok"},
      // Tokens in a path.
      {"POST https://api.example/api/auth/reset/7f3c9a2b41d84e6f done",
       "POST https://api.example/api/auth/reset/<token> done"},
      {"GET /verify/482193?x=1", "GET /verify/<token>?<query>"},
      {"r2@localhost/api/jane%40example.com/reset/7f3c?email=x", "r2@localhost/api/<e-mail>/reset/<token>?<query>"},
      {"GET /api/tts/records/0f9e8d7c6b5a49382716abcdef012345/audio",
       "GET /api/tts/records/<token>/audio"},
      {"GET https://api.example/api/auth/code/registration (status 400)",
       "GET https://api.example/api/auth/code/registration (status 400)"},
      {"GET /api/content/catalog/ru-lessons-v2 and /api/user/seen-version",
       "GET /api/content/catalog/ru-lessons-v2 and /api/user/seen-version"},
  };
  for (const auto& row : cases) ExpectRedacted(row);
}

TEST_F(LogRedactionTest, AnAnswerBodyIsWithheldToTheNextLogEntry) {
  const std::pair<std::string, std::string> cases[] = {
      {"Sign-in failed: HTTP/1.1 400 Bad Request | Body: {\"error\":\"anna\"} (status 400)\nsecond line of it",
       "Sign-in failed: HTTP/1.1 400 Bad Request [answer withheld]"},
      {"[Info] before\n[Warning] failed | Body: {\n  \"e\": [1]\n[\"x\"]\n}\n[Error] after | Body: y\n[engine] Info: z",
       "[Info] before\n[Warning] failed [answer withheld]\n[Error] after [answer withheld]\n[engine] Info: z"},
  };
  for (const auto& row : cases) ExpectRedacted(row);
}

TEST_F(LogRedactionTest, AddressesLoseUserQueryFragmentAndTokens) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://user:pw@api.example:8443/a/b?email=x#f", "https://api.example:8443/a/b?<query>"},
      {"http://127.0.0.1:5000/api/x", "http://127.0.0.1:5000/api/x"},
      {"/relative/path?q=1", "/relative/path?<query>"},
      {"https://api.example", "https://api.example"},
      {"https://api.example/?", "https://api.example/"},
      {"https://jane%40x.org:pw@api.example/reset/7f3c9a2b41d84e6f", "https://api.example/reset/<token>"},
      {"https://api.example/users/jane@example.com", "https://api.example/users/<e-mail>"},
  };
  for (const auto& [url, logged] : cases) EXPECT_EQ(LogRedaction::AddressForLog(url), logged) << url;
  EXPECT_EQ(LogRedaction::WithoutBody("HTTP/1.1 400 | Body: {}"), "HTTP/1.1 400");
}

using velmora::testing::Repeated;

std::size_t StepsOf(const std::function<void()>& call) {
  engine::ScanSteps::Take();
  call();
  return engine::ScanSteps::Take();
}

// Inputs that made the redaction quadratic (or that could): four times the
// text may cost little more than four times the steps.
TEST_F(LogRedactionTest, TheWorkGrowsLinearlyWithTheText) {
  const std::function<std::string(std::size_t)> hostile[] = {
      [](std::size_t n) { return "x" + Repeated("=a", n); },
      [](std::size_t n) { return Repeated("a", n) + "@" + Repeated("b", n); },
      [](std::size_t n) { return Repeated("a%40", n); },
      [](std::size_t n) { return Repeated("eyJ", n) + " " + Repeated("eyJa.", n); },
      [](std::size_t n) { return Repeated("Bearer ", n); },
      [](std::size_t n) { return Repeated("x://", n) + " " + Repeated("/", n) + " " + Repeated("/a1b2c3d4e5f6g7h8i9", n); },
      [](std::size_t n) { return "\"password\":\"" + Repeated("\\\"", n) + " " + Repeated("\\", n) + "\""; },
      [](std::size_t n) { return Repeated("password:", n) + " " + Repeated("token: ab ", n) + Repeated("aB", n); },
      [](std::size_t n) { return Repeated("/home/anna/", n) + "\n" + Repeated("x | Body: y\n", n); },
      [](std::size_t n) { return Repeated("authorization:", n) + "\n" + Repeated("a-", n) + "=x"; },
  };
  constexpr std::size_t kSmall = 2000;
  for (std::size_t i = 0; i < std::size(hostile); ++i) {
    const std::string small = hostile[i](kSmall);
    const std::string large = hostile[i](4 * kSmall);
    const std::size_t smallSteps = StepsOf([&] { LogRedaction::Redact(small); });
    const std::size_t largeSteps = StepsOf([&] { LogRedaction::Redact(large); });
    EXPECT_GT(smallSteps, small.size()) << "input " << i;
    EXPECT_LE(largeSteps, 5 * smallSteps) << "input " << i;
    EXPECT_LE(largeSteps, 12 * large.size()) << "input " << i;
  }
}

}  // namespace
}  // namespace velmora
