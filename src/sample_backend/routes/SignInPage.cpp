/*
 * Renders the sign-in form and the short result pages as HTML in English or Russian. LanguageOf
 * chooses the language for Form and Page; both take their wording from TextsOf, wrap the body with
 * Shell and finish in Html, which adds the headers. No state is kept between requests: the values
 * given as hidden travel in the form itself.
 */
#include "sample_backend/routes/SignInPage.h"

#include "backend/BackendRoutes.h"
#include "engine/core/Text.h"

namespace velmora::sample_backend {
namespace {

namespace text = engine::text;

// One language's wording. Both tables below fill it by position, so a new field must go to the
// same place in the struct and in both tables; swapped lines would compile and show the wrong
// text.
struct Texts {
  std::string_view code;
  std::string_view title;
  std::string_view email;
  std::string_view password;
  std::string_view signIn;
  std::string_view cancel;
  std::string_view wrongCredentials;
  std::string_view unconfirmed;
  std::string_view tooManyTries;
  std::string_view badRedirect;
  std::string_view challengeMethod;
  std::string_view signedIn;
  std::string_view cancelled;
};

constexpr Texts kEnglish = {
    "en",
    "Velmora sign-in",
    "E-mail",
    "Password",
    "Sign in",
    "Cancel",
    "The e-mail or the password is wrong.",
    "Confirm the e-mail address first.",
    "Too many attempts: wait a while and try again.",
    "The redirect address must be an http address on this machine.",
    "Only the S256 code challenge is supported.",
    "Signed in. Back to Velmora...",
    "The sign-in was cancelled. Back to Velmora...",
};

constexpr Texts kRussian = {
    "ru",
    "Вход в Velmora",
    "Электронная почта",
    "Пароль",
    "Войти",
    "Отмена",
    "Неверная электронная почта или пароль.",
    "Сначала подтвердите адрес электронной почты.",
    "Слишком много попыток: подождите и попробуйте снова.",
    "Адрес возврата должен быть http-адресом на этом компьютере.",
    "Поддерживается только способ проверки кода S256.",
    "Вход выполнен. Возвращаемся в Velmora...",
    "Вход отменён. Возвращаемся в Velmora...",
};

const Texts& TextsOf(SignInPage::Language language) {
  return language == SignInPage::Language::Russian ? kRussian : kEnglish;
}

// Whether a language list (a space- or comma-separated list of tags, the
// first one preferred) starts with Russian; none for a blank list.
std::optional<bool> StartsWithRussian(std::string_view list) {
  auto first = text::Trim(list.substr(0, list.find_first_of(" ,;")));
  if (first.empty()) return std::nullopt;
  // "ru-RU,ru;q=0.9,en" is cut to "ru-RU" and lowered to "ru-ru", which matches; "rue" does not,
  // since a separator must follow "ru".
  auto tag = text::ToLower(first);
  return tag == "ru" || tag.starts_with("ru-") || tag.starts_with("ru_");
}

// The body is inserted as markup, so callers must encode any text in it beforehand.
std::string Shell(const Texts& texts, std::string_view body) {
  return "<!DOCTYPE html><html lang=\"" + std::string(texts.code) + "\"><head><meta charset=\"utf-8\"><title>" +
         text::HtmlEncode(texts.title) +
         "</title></head><body style=\"font-family:sans-serif;max-width:24em;margin:4em auto\">" + std::string(body) +
         "</body></html>";
}

// Both headers forbid showing the page in a frame, so another site cannot lay its own content over
// the form.
RouteResponse Html(int status, std::string page) {
  return {status,
          std::move(page),
          "text/html; charset=utf-8",
          {{"X-Frame-Options", "DENY"}, {"Content-Security-Policy", "frame-ancestors 'none'"}}};
}

}  // namespace

SignInPage::Language SignInPage::LanguageOf(const RouteRequest& request, const Values& values) {
  for (const auto& [name, value] : values) {
    if (name != routes::oauth::kUiLocales) continue;
    // A value that names a language decides at once, even against the browser's header: "en" gives
    // English for a Russian browser. A blank value is passed over.
    if (auto russian = StartsWithRussian(value)) return *russian ? Language::Russian : Language::English;
  }
  auto browser = StartsWithRussian(request.Header("Accept-Language"));
  return browser.value_or(false) ? Language::Russian : Language::English;
}

RouteResponse SignInPage::Form(int status, Language language, const Values& hidden, Notice notice) {
  const auto& texts = TextsOf(language);
  std::string body = "<h1>" + text::HtmlEncode(texts.title) + "</h1>";
  if (notice != Notice::None) {
    // Whatever is not one of the two named notices shows the text about too many attempts, so a
    // new Notice needs a case here.
    auto line = notice == Notice::WrongCredentials ? texts.wrongCredentials
                : notice == Notice::Unconfirmed    ? texts.unconfirmed
                                                   : texts.tooManyTries;
    body += "<p style=\"color:#b00020\">" + text::HtmlEncode(line) + "</p>";
  }
  body += "<form method=\"post\" action=\"" + std::string(routes::kAuthorizePath) + "\">";
  for (const auto& [name, value] : hidden) {
    // Encoded because a quote or angle bracket in a name or value could otherwise end the
    // attribute or the tag and change the form.
    body += "<input type=\"hidden\" name=\"" + text::HtmlEncode(name) + "\" value=\"" + text::HtmlEncode(value) + "\">";
  }
  // The sign-in button has to stand first, as browsers use the first submit button when Enter is
  // pressed. The cancel field is sent only when its own button is pressed, which lets the receiver
  // tell the two apart; formnovalidate lets Cancel through with a half-typed address that the
  // e-mail field would refuse.
  body += "<p><label>" + text::HtmlEncode(texts.email) + "<br><input name=\"" +
          std::string(routes::json::account::kEmail) + "\" type=\"email\" autofocus></label></p><p><label>" +
          text::HtmlEncode(texts.password) + "<br><input name=\"" + std::string(routes::json::account::kPassword) +
          "\" type=\"password\"></label></p><p><button type=\"submit\">" + text::HtmlEncode(texts.signIn) +
          "</button> <button type=\"submit\" name=\"" + std::string(kCancelField) + "\" value=\"1\" formnovalidate>" +
          text::HtmlEncode(texts.cancel) + "</button></p></form>";
  return Html(status, Shell(texts, body));
}

RouteResponse SignInPage::Page(int status, Language language, Message message) {
  const auto& texts = TextsOf(language);
  // Starts as the redirect text, so a Message without a test below shows that one.
  std::string_view line = texts.badRedirect;
  if (message == Message::ChallengeMethod) line = texts.challengeMethod;
  if (message == Message::SignedIn) line = texts.signedIn;
  if (message == Message::Cancelled) line = texts.cancelled;
  return Html(status, Shell(texts, "<p>" + text::HtmlEncode(line) + "</p>"));
}

}  // namespace velmora::sample_backend
