/*
 * Checks the URL helpers with tables of inputs and expected outputs; nothing is sent and the tests
 * share no state. Escaping is tested together with Unescape as a round trip, queries as building
 * and parsing, and addresses by whether they are web addresses, which host they name and whether
 * that host is this machine.
 */
#include <gtest/gtest.h>

#include "engine/web/Url.h"

namespace {

using engine::url::EscapeDataString;
using engine::url::EscapeUrl;
using engine::url::Unescape;

// text is the plain input, form what EscapeUrl makes of it and data what EscapeDataString does.
// Only the row with a space has different values in the two.
struct EscapeCase {
  const char* text;
  const char* form;
  const char* data;
};

TEST(UrlTest, EscapingKeepsUnreservedCharactersAndDiffersOnlyInTheSpace) {
  const EscapeCase cases[] = {
      {"", "", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a+b", "a%20b"},
      {"a+b&c=d/e?f#g", "a%2Bb%26c%3Dd%2Fe%3Ff%23g", "a%2Bb%26c%3Dd%2Fe%3Ff%23g"},
      {"100%", "100%25", "100%25"},
      {"\xD0\xBF\xD1\x80\xD0\xB8", "%D0%BF%D1%80%D0%B8", "%D0%BF%D1%80%D0%B8"},  // Cyrillic, UTF-8
      {"line\r\nbreak", "line%0D%0Abreak", "line%0D%0Abreak"},
      {"quote\"'<>", "quote%22%27%3C%3E", "quote%22%27%3C%3E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeUrl(c.text), c.form) << c.text;
    EXPECT_EQ(EscapeDataString(c.text), c.data) << c.text;
    // Unescape reads + as a space by default, so the form style comes back intact; a literal plus
    // survives because it was escaped as %2B.
    EXPECT_EQ(Unescape(c.form), c.text) << c.text;
    EXPECT_EQ(Unescape(c.data), c.text) << c.text;
  }
}

TEST(UrlTest, UnescapeLeavesMalformedSequencesAndCanKeepPlus) {
  // %zz has no hex digits and %4 ends too early, so both stay as they are instead of being dropped
  // or raising an error.
  EXPECT_EQ(Unescape("%zz%4"), "%zz%4");
  EXPECT_EQ(Unescape("%"), "%");
  EXPECT_EQ(Unescape("a+b", false), "a+b");
  EXPECT_EQ(Unescape("%2b%2B"), "++");
}

TEST(UrlTest, QueriesAreBuiltAndParsedFormStyle) {
  EXPECT_EQ(engine::url::BuildQuery({{"lang", "ru"}, {"q", "a b&c"}, {"empty", ""}}), "lang=ru&q=a+b%26c&empty=");
  // Six pieces between the ampersands give four pairs: the leading ? is skipped, "flag" without =
  // gets an empty value, and the empty piece in && adds nothing.
  auto parsed = engine::url::ParseQuery("?lang=ru&q=a+b%26c&flag&&empty=");
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[1], (std::pair<std::string, std::string>{"q", "a b&c"}));
  EXPECT_EQ(parsed[2], (std::pair<std::string, std::string>{"flag", ""}));
  EXPECT_EQ(parsed[3], (std::pair<std::string, std::string>{"empty", ""}));
}

TEST(UrlTest, OnlyAbsoluteHttpAddressesCountAsWebAddresses) {
  for (const char* good : {"http://example.com", "HTTPS://example.com/a?b=c", "http://127.0.0.1:8080/", "https://[::1]/x",
                           "https://user@example.com/"}) {
    EXPECT_TRUE(engine::url::IsHttpUrl(good)) << good;
  }
  // Refused for a missing or different scheme, for an empty host (also with only a port), or for a
  // space or line break anywhere in the address.
  for (const char* bad : {"", "example.com", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "http://", "http:///path", "https://exa mple.com", "http://example.com/\n", "//example.com",
                          "http://:80/"}) {
    EXPECT_FALSE(engine::url::IsHttpUrl(bad)) << bad;
  }
}

// The one rule for "is this address this machine" (the event upload, the
// image and speech clients' tokens, the sample backend's sign-in redirect).
TEST(UrlTest, HostOfAndLoopbackFollowOneRuleForEveryAddress) {
  // host is expected in lower case, without user info or port, and with the brackets of an IPv6
  // address kept. An empty host means the address was refused, and then it is never loopback.
  struct Case {
    const char* address;
    const char* host;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/events", "127.0.0.1", true},
      {"https://localhost/x", "localhost", true},
      {"http://LOCALHOST:80/cb", "localhost", true},
      {"http://[::1]:9/e", "[::1]", true},
      {"http://[::1]", "[::1]", true},
      {"http://127.0.0.1:/x", "127.0.0.1", true},
      {"http://user:pw@127.0.0.1/x", "127.0.0.1", true},
      {"http://127.0.0.1?@evil.example/", "127.0.0.1", true},
      {"http://127.0.0.1#@evil.example/", "127.0.0.1", true},
      {"https://Events.Example.org/e", "events.example.org", false},
      {"http://127.0.0.1.example.org/e", "127.0.0.1.example.org", false},
      {"http://127.0.0.1:80@evil.example/", "evil.example", false},
      {"http://127.0.0.1%2f@evil.example/", "evil.example", false},
      {"http://evil.example?@127.0.0.1/", "evil.example", false},
      {"http://localhost.evil.example:80/", "localhost.evil.example", false},
      {"http://localhost./", "localhost.", false},
      {"http://127.1/", "127.1", false},
      // Read two ways by address parsers, so no host at all.
      {"http://evil.example\\@127.0.0.1/", "", false},
      {"http://a@b@127.0.0.1/", "", false},
      {"http://127.0.0.1 /", "", false},
      {"http://[::1/", "", false},
      {"http://[::1]x/", "", false},
      {"http://127.0.0.1:8o/", "", false},
      {"http://127.0.0.1:123456/", "", false},
      {"//127.0.0.1/", "", false},
      {"127.0.0.1", "", false},
      {"http:///x", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::url::HostOf(c.address), c.host) << c.address;
    EXPECT_EQ(engine::url::IsLoopbackAddress(c.address), c.loopback) << c.address;
  }
}

}  // namespace
