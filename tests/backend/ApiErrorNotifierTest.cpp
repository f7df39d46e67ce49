/*
 * Pins what the user is told when a backend call fails: which text is chosen, in which language,
 * how soon it may be repeated, and which failures stay quiet. NotifyApiError maps a failure to a
 * text and passes it to the status panel unless it repeats the last notice, while
 * MapApiErrorMessage gives the text alone. The suppression rule is a separate static check on
 * address, method and status. Recording doubles stand in for the panel and the log, and simulated
 * seconds move the repeat window.
 */
#include <gtest/gtest.h>

#include "backend/ApiErrorNotifier.h"
#include "backend/BackendRoutes.h"
#include "backend/support/BackendDoubles.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Builds an error text as the HTTP client writes it, a status line and then the body. The line
// says 400 even where a test passes another status, so the mapping has to go by the status
// argument.
std::string WithBody(std::string_view body) { return "HTTP/1.1 400 Bad Request | Body: " + std::string(body); }

class ApiErrorNotifierTest : public EngineTest {
 protected:
  std::shared_ptr<RecordingStatusPanel> status_ = std::make_shared<RecordingStatusPanel>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  // Declared last because members are built in declaration order and the notifier takes the three
  // above.
  ApiErrorNotifier notifier_{status_, localization_, log_};
};

TEST_F(ApiErrorNotifierTest, TheSameTextIsShownOnceWithinTwoSeconds) {
  notifier_.NotifyApiError(ApiErrorKind::Http, 500, "");
  Seconds(1.9);
  // 503 and 500 map to the same text, so this counts as a repeat although the status differs.
  notifier_.NotifyApiError(ApiErrorKind::Http, 503, "");
  EXPECT_EQ(status_->notices.size(), 1u);
  Seconds(0.1);
  // The notice dropped at 1.9 s does not extend the window; if it did, this one would be dropped
  // too.
  notifier_.NotifyApiError(ApiErrorKind::Http, 500, "");
  EXPECT_EQ(status_->notices.size(), 2u) << "2.0 s after the first notice the window has closed";
}

TEST_F(ApiErrorNotifierTest, NoConnectionSharesTheRepeatWindowWithMessages) {
  notifier_.NotifyApiError(ApiErrorKind::Http, 404, "");
  notifier_.NotifyApiError(ApiErrorKind::Network, 0, "Cannot connect to destination host");
  // The detail text differs, but both network failures lead to the same no-connection notice, so
  // the second is dropped.
  notifier_.NotifyApiError(ApiErrorKind::Network, 0, "Request timeout");
  Seconds(1.0);
  // Not found was shown just one second earlier, yet it appears again because another notice came
  // in between: the window compares with the latest notice only.
  notifier_.NotifyApiError(ApiErrorKind::Http, 404, "");
  EXPECT_EQ(status_->notices,
            (std::vector<std::string>{"Not found.", std::string(RecordingStatusPanel::kNoConnection), "Not found."}));
}

TEST_F(ApiErrorNotifierTest, MessagesComeFromTheBodyThenFromKindAndStatus) {
  // Longer than the limit: the long body case expects 180 of these 200 characters and an ellipsis.
  const std::string longMessage(200, 'x');
  struct Case {
    const char* name;
    ApiErrorKind kind;
    std::int64_t status;
    std::string text;
    std::string shown;
  };
  // The body is searched for errors, message, error and detail in that order, and a blank field is
  // passed over. A body with none of them falls back to the text for the status. An empty expected
  // text means that nothing is to be shown, as for stack traces.
  const std::vector<Case> cases = {
      {"error list first", ApiErrorKind::Http, 400, WithBody(R"({"errors":["Name is taken"],"message":"m"})"), "Name is taken"},
      {"message", ApiErrorKind::Http, 400, WithBody(R"({"message":"Too short","error":"e"})"), "Too short"},
      {"error", ApiErrorKind::Http, 400, WithBody(R"({"message":" ","error":"Bad code"})"), "Bad code"},
      {"detail", ApiErrorKind::Http, 400, WithBody(R"({"detail":"Expired"})"), "Expired"},
      {"framework page", ApiErrorKind::Http, 400, WithBody(R"({"status":400,"traceId":"00-ab"})"), "The request was not accepted. Please check what you entered."},
      {"plain body", ApiErrorKind::Http, 400, WithBody("  Service paused  "), "Service paused"},
      {"long body", ApiErrorKind::Http, 400, WithBody(longMessage), std::string(180, 'x') + "…"},
      {"hidden trace", ApiErrorKind::Http, 500, WithBody("NullReferenceException: Object reference not set\n   at Foo.Bar()"), ""},
      {"hidden traceback", ApiErrorKind::Http, 500, WithBody("Traceback (most recent call last):\n  File \"app.py\", line 3"), ""},
      {"keyword, no translation", ApiErrorKind::Http, 401, WithBody(R"({"error":"INVALID_CREDENTIALS"})"), "Incorrect e-mail or password."},
      {"unreadable answer", ApiErrorKind::Exception, 200, "unexpected character", "The server sent an answer that could not be read. Please try again later."},
      {"server error", ApiErrorKind::Http, 502, "HTTP/1.1 502 Bad Gateway", "Server error. Please try again later."},
      {"401 without body", ApiErrorKind::Http, 401, "HTTP/1.1 401 Unauthorized", "Please sign in again."},
      {"401 in the server's words", ApiErrorKind::Http, 401, WithBody(R"({"error":"Sign-in required"})"), "Please sign in again."},
      {"403", ApiErrorKind::Http, 403, "", "Access denied."},
      {"404", ApiErrorKind::Http, 404, "", "Not found."},
      {"402", ApiErrorKind::Http, 402, "", "Something went wrong. Please try again."},
  };
  for (const auto& c : cases) {
    // The mapping is called directly, so the repeat window plays no part and equal texts may
    // follow one another.
    EXPECT_EQ(notifier_.MapApiErrorMessage(c.kind, c.status, c.text), c.shown) << c.name;
  }
}

TEST_F(ApiErrorNotifierTest, TextsFollowTheLanguageAndKeywordsTheirTranslations) {
  // The fake keeps its texts by language code and then by key, so this entry counts for English
  // alone.
  localization_->texts["en"][std::string(routes::keywords::kEmailNotConfirmedKey)] = "Confirm your e-mail first.";
  const auto unconfirmed = WithBody(R"({"message":"email_not_confirmed"})");
  EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 403, unconfirmed), "Confirm your e-mail first.");

  // Russian has no entry in the fake, so the texts expected here are the built-in ones.
  localization_->code = "ru";
  EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 403, unconfirmed), "Адрес электронной почты ещё не подтверждён.");
  EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 404, ""), "Не найдено.");
  EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 401, WithBody(R"({"error":"Sign-in required"})")),
            "Войдите в аккаунт ещё раз.") << "never the server's English";
  localization_->code = "de";
  localization_->texts["de"]["backend.error.not_found"] = "Nicht gefunden.";
  EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 404, ""), "Nicht gefunden.") << "each text has its key";

  // Without a localization service there is no language to ask for, and the built-in Russian text
  // is used.
  ApiErrorNotifier withoutLocalization(status_, nullptr, log_);
  EXPECT_EQ(withoutLocalization.MapApiErrorMessage(ApiErrorKind::Http, 500, ""), "Ошибка сервера. Попробуйте позже.");
}

TEST_F(ApiErrorNotifierTest, NoKeywordOfTheBackendIsShownAsItStands) {
  // The translations are filled in completely before the check, so a keyword with a missing or
  // mistaken key shows up as a wrong text.
  for (const auto& known : routes::keywords::kAll) {
    localization_->texts["en"][std::string(known.key)] = "text of " + std::string(known.key);
  }
  for (const auto& known : routes::keywords::kAll) {
    const auto body = WithBody(R"({"message":")" + std::string(known.keyword) + R"("})");
    EXPECT_EQ(notifier_.MapApiErrorMessage(ApiErrorKind::Http, 429, body), "text of " + std::string(known.key));
  }
  // Without a translation the general message stands in, never the keyword.
  localization_->texts["en"].clear();
  const auto used = notifier_.MapApiErrorMessage(ApiErrorKind::Http, 429, WithBody(R"({"message":"code_attempts_exceeded"})"));
  EXPECT_EQ(used, "Something went wrong. Please try again.");
}

TEST_F(ApiErrorNotifierTest, WithoutAPanelNothingIsShownOrRemembered) {
  // This notifier gets the same failure first. If it recorded the notice without a panel to show
  // it, in a place both share, the next call would be dropped as a repeat.
  ApiErrorNotifier silent(nullptr, localization_, log_);
  silent.NotifyApiError(ApiErrorKind::Network, 0, "");
  notifier_.NotifyApiError(ApiErrorKind::Network, 0, "");
  EXPECT_EQ(status_->notices.size(), 1u);
}

TEST(ApiNotificationRulesTest, ExpectedAuthStatusesAndQuietPathsAreSuppressed) {
  const std::string base = "https://api.example/";
  // The base ends in a slash and the paths begin with one, so the first character of the path is
  // dropped to avoid a double slash.
  auto url = [&](std::string_view path) { return base + std::string(path.substr(1)); };
  struct Case {
    std::string url;
    const char* method;
    std::int64_t status;
    bool suppressed;
  };
  // Path, method and status decide together. Sign-out is quiet at 499 but not at 500, the app
  // status is quiet for GET but not for POST, and a query does not hinder the match.
  const std::vector<Case> cases = {
      {url(routes::kUpdatePath), "PUT", 500, true},
      {url(routes::kProfilePath), "DELETE", 0, true},
      {url("/api/app/status?x=1"), "GET", 500, true},
      {url("/api/app/status"), "POST", 500, false},
      {url(routes::kSignOutPath), "POST", 499, true},
      {url(routes::kSignOutPath), "POST", 500, false},
      {url(routes::kSignInPath), "POST", 401, true},
      {url(routes::kSignInPath), "POST", 409, false},
      {url(routes::kSignInPath), "POST", 0, false},
      {url(routes::kRefreshPath), "POST", 403, true},
      {url(routes::kResetCodePath), "POST", 404, true},
      {url(routes::kResetCodePath), "POST", 401, false},
      // A taken address is told on the code screen; a 409 elsewhere is not expected.
      {url(routes::kRegisterWithCodePath), "POST", 409, true},
      {url(routes::kRegistrationCodePath), "POST", 409, false},
      // A code used up by wrong tries is told on the code screen too.
      {url(routes::kRegisterWithCodePath), "POST", 429, true},
      {url(routes::kCodeConfirmationPath), "POST", 429, true},
      {url(routes::kResetCodePath), "POST", 429, false},
      {url(routes::kProfileChangePath), "POST", 404, true},
      {url(routes::kProfileChangePath), "POST", 401, false},
      {url("/api/other"), "GET", 404, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApiErrorNotifier::IsNotificationSuppressed(c.url, c.method, c.status), c.suppressed)
        << c.method << " " << c.url << " " << c.status;
  }
}

}  // namespace
}  // namespace velmora::testing
