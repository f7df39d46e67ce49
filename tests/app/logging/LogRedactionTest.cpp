#include "app/logging/LogRedaction.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class LogRedactionTest : public ::testing::Test {
 protected:
  LogRedactionTest() { LogRedaction::SetHomeFolderOverride("/home/anna"); }
  ~LogRedactionTest() override { LogRedaction::SetHomeFolderOverride(""); }
};

TEST_F(LogRedactionTest, PrivateTextIsTakenOutAndTheRestOfTheLineStays) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP 404 from GET https://api.example/auth/exists?email=anna%40mail.org: HTTP/1.1 404",
       "HTTP 404 from GET https://api.example/auth/exists?<query>: HTTP/1.1 404"},
      {"path /api/media/x.png?sig=abc#top done", "path /api/media/x.png?<query> done"},
      {"(see https://x.example/a?b=c).", "(see https://x.example/a?<query>)."},
      {"a question? yes", "a question? yes"},
      {"Sign-in failed: HTTP/1.1 400 Bad Request | Body: {\"error\":\"anna\"} (status 400)\nnext line",
       "Sign-in failed: HTTP/1.1 400 Bad Request [answer withheld]\nnext line"},
      {"no account for Anna.Maria+test@mail.example.org, sorry", "no account for <e-mail>, sorry"},
      {"user@localhost and a@b.c stay", "user@localhost and a@b.c stay"},
      {"token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI5In0.sig-_Ab1 here", "token <token> here"},
      {"Authorization: Bearer abc.DEF+/=123", "Authorization: Bearer <token>"},
      {"password=hunter22&email_ok=1 code=4821", "password=<withheld>&email_ok=1 code=<withheld>"},
      {R"({"refresh_token": "r-1\"x", "name":"Anna"})", R"({"refresh_token": <withheld>, "name":"Anna"})"},
      {"a codebook=3 and barcode=5 stay", "a codebook=3 and barcode=5 stay"},
      {"cannot read /home/anna/.local/share/velmora/x.img", "cannot read ~/.local/share/velmora/x.img"},
      {"/home/annabel/file stays", "/home/annabel/file stays"},
      {"Плечевая кость «левая» 12 ms", "Плечевая кость «левая» 12 ms"},
  };
  for (const auto& [text, redacted] : cases) EXPECT_EQ(LogRedaction::Redact(text), redacted) << text;
}

TEST_F(LogRedactionTest, AddressesLoseUserQueryAndFragment) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://user:pw@api.example:8443/a/b?email=x#f", "https://api.example:8443/a/b?<query>"},
      {"http://127.0.0.1:5000/api/x", "http://127.0.0.1:5000/api/x"},
      {"/relative/path?q=1", "/relative/path?<query>"},
      {"https://api.example", "https://api.example"},
      {"https://api.example/?", "https://api.example/"},
  };
  for (const auto& [url, logged] : cases) EXPECT_EQ(LogRedaction::AddressForLog(url), logged) << url;
  EXPECT_EQ(LogRedaction::WithoutBody("HTTP/1.1 400 | Body: {}"), "HTTP/1.1 400");
}

}  // namespace
}  // namespace velmora
