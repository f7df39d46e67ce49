/*
 * Turns the kind, status and text of a failed request into at most one notice in the status panel.
 * NotifyApiError has MapApiErrorMessage choose the text, which looks for the server's own words
 * behind the body marker first and falls back to a text for the status; the result is then
 * compared with the last notice shown. NotifyApiError does not know the address, so a caller has
 * to ask IsNotificationSuppressed beforehand. BodyForErrorText writes the short form of an answer
 * that ExtractServerMessage can read again later. The last notice and its time are the only state
 * that changes, and no lock guards them.
 */
#include "backend/ApiErrorNotifier.h"

#include <array>

#include "app/logging/ILogService.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "ui/localization/BuiltInText.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
namespace {

namespace text = engine::text;

// Stands for the no-connection notice in the repeat check.
constexpr std::string_view kNoConnectionMarker = "\x1f" "no-connection";
// Added after the cut, so a shortened message can be one character longer than kMaxMessageLength.
constexpr std::string_view kEllipsis = "…";

// A message naming one word of each group is a server's stack trace (an
// unhandled exception, a traceback) that means nothing to the user. The
// frame markers are those of trace lines, which the client's own parse
// errors ("parse error at line 1") do not contain.
constexpr std::array<std::string_view, 3> kHiddenWordsA = {"exception", "traceback", "stack trace"};
constexpr std::array<std::string_view, 3> kHiddenWordsB = {"   at ", "\tat ", ", line "};

// Each message with its key in the text table and its built-in Russian and
// English texts (the notifier picks between them itself: see Pick).
constexpr BuiltInText kInvalidCredentials{routes::keywords::kInvalidCredentialsKey,
                                          "Неверный адрес электронной почты или пароль.",
                                          "Incorrect e-mail or password."};
constexpr BuiltInText kEmailNotConfirmed{routes::keywords::kEmailNotConfirmedKey,
                                         "Адрес электронной почты ещё не подтверждён.",
                                         "Your e-mail address is not confirmed yet."};
constexpr BuiltInText kUnusableAnswer{"backend.error.unusable",
                                      "Сервер прислал ответ, который не удалось прочитать. Попробуйте позже.",
                                      "The server sent an answer that could not be read. Please try again later."};
constexpr BuiltInText kServerError{"backend.error.server", "Ошибка сервера. Попробуйте позже.",
                                   "Server error. Please try again later."};
constexpr BuiltInText kBadRequest{"backend.error.bad_request", "Запрос не принят. Проверьте введённые данные.",
                                  "The request was not accepted. Please check what you entered."};
constexpr BuiltInText kUnauthorized{"backend.error.unauthorized", "Войдите в аккаунт ещё раз.",
                                    "Please sign in again."};
constexpr BuiltInText kForbidden{"backend.error.forbidden", "Доступ запрещён.", "Access denied."};
constexpr BuiltInText kNotFound{"backend.error.not_found", "Не найдено.", "Not found."};
constexpr BuiltInText kNotConfigured{ApiErrorNotifier::kNotConfiguredKey,
                                     "Сервер не настроен: эта функция недоступна без него.",
                                     "No server is configured: this feature is not available without one."};
// Serves two cases: statuses without a text of their own, and backend keywords whose key has no
// entry in the text table.
constexpr BuiltInText kGeneral{"backend.error.general", "Что-то пошло не так. Попробуйте ещё раз.",
                               "Something went wrong. Please try again."};

// A blank subject matches nothing, so a request without an address fits no path rule. The
// comparison is ordinal and does not depend on the user's language.
bool ContainsIgnoreCase(std::string_view subject, std::string_view needle) {
  if (text::IsBlank(subject)) return false;
  return text::Contains(subject, needle, text::StringComparison::OrdinalIgnoreCase);
}

// The trimmed part after the first body marker; empty without one.
std::string TextAfterBodyMarker(std::string_view errorText) {
  // Skips the length of the match itself, so any letter case of the marker works: "Bad Request
  // body: {}" gives "{}".
  auto at = text::Find(errorText, ApiErrorNotifier::kBodyMarker, text::StringComparison::OrdinalIgnoreCase);
  if (!at) return {};
  return text::Trim(errorText.substr(at->offset + at->length));
}

// A property that is missing, null, a number or an object gives an empty text, which lets the
// caller go on to the next name.
std::string TextProperty(const engine::json::Json& object, std::string_view name) {
  auto found = object.find(std::string(name));
  if (found == object.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

// Tells which failures the account screens report themselves. Paths are looked for anywhere in the
// address and the first one found decides, so the order of the checks matters when one path
// contains another.
bool IsExpectedAuthStatus(std::string_view url, std::int64_t status) {
  if (ContainsIgnoreCase(url, routes::kSignOutPath)) return status >= 400 && status <= 499;
  for (auto path : {routes::kRefreshPath, routes::kSignInPath, routes::kLoopbackExchangePath,
                    routes::kBrowserResultExchangePath, routes::kAuthorizationCodeExchangePath}) {
    if (ContainsIgnoreCase(url, path)) return status == 400 || status == 401 || status == 403 || status == 404;
  }
  // A registration whose address has an account (409), and a code used up
  // by wrong tries (429), are told on the code screen.
  if (ContainsIgnoreCase(url, routes::kRegisterWithCodePath)) {
    return status == 400 || status == 404 || status == 409 || status == 429;
  }
  // Unlike registration with a code, 409 is not expected here and is shown.
  if (ContainsIgnoreCase(url, routes::kCodeConfirmationPath)) return status == 400 || status == 404 || status == 429;
  // Asking for a code expects only 400 and 404; a 429 for asking too often does reach the user.
  for (auto path : {routes::kRegistrationCodePath, routes::kResetCodePath}) {
    if (ContainsIgnoreCase(url, path)) return status == 400 || status == 404;
  }
  return false;
}

}  // namespace

ApiErrorNotifier::ApiErrorNotifier(std::shared_ptr<IStatusPanel> statusPanel,
                                   std::shared_ptr<ILocalizationService> localization,
                                   std::shared_ptr<ILogService> log)
    : statusPanel_(std::move(statusPanel)), localization_(std::move(localization)), log_(std::move(log)) {}

void ApiErrorNotifier::NotifyApiError(ApiErrorKind kind, std::int64_t status, std::string_view errorText) {
  if (!statusPanel_) return;
  if (kind == ApiErrorKind::Network) {
    // The marker takes the place of a message, so a row of requests failing offline gives one
    // notice per interval whatever their error texts say.
    if (IsRepeatedError(kNoConnectionMarker)) return;
    RememberShownError(kNoConnectionMarker);
    statusPanel_->ShowNoConnection();
    return;
  }
  auto message = MapApiErrorMessage(kind, status, errorText);
  // Blank means the failure is to stay hidden. It is not remembered either, so it does not disturb
  // the repeat check of the notice before it.
  if (text::IsBlank(message) || IsRepeatedError(message)) return;
  RememberShownError(message);
  statusPanel_->ShowError(message);
}

void ApiErrorNotifier::NotifyNotConfigured() {
  if (!statusPanel_) return;
  auto message = LocalizeErrorText(kNotConfigured.key, Pick(kNotConfigured.russian, kNotConfigured.english));
  if (IsRepeatedError(message)) return;
  RememberShownError(message);
  statusPanel_->ShowMessage(message);
}

std::string ApiErrorNotifier::MapApiErrorMessage(ApiErrorKind kind, std::int64_t status, std::string_view errorText) {
  auto server = ExtractServerMessage(errorText);
  // The whole error text is checked as well, because a JSON body can have a harmless message in
  // one property and the stack trace in another.
  if (IsHiddenMessage(server) || IsHiddenMessage(errorText)) return {};
  auto pick = [this](const BuiltInText& pair) { return LocalizeErrorText(pair.key, Pick(pair.russian, pair.english)); };
  // The keyword checks come before the one for 401: a refused sign-in often has that status, and
  // the user should read that the password is wrong, not that they must sign in again.
  if (ContainsIgnoreCase(server, routes::keywords::kInvalidCredentials)) return pick(kInvalidCredentials);
  if (ContainsIgnoreCase(server, routes::keywords::kEmailNotConfirmed)) return pick(kEmailNotConfirmed);
  // The backend's other keywords are words for programs: the user reads
  // their message.
  for (const auto& known : routes::keywords::kAll) {
    if (ContainsIgnoreCase(server, known.keyword)) return LocalizeErrorText(known.key, Pick(kGeneral.russian, kGeneral.english));
  }
  // A missing sign-in means the same whatever words the server chose: the
  // user reads it in their own language.
  if (status == 401 && kind != ApiErrorKind::Exception) return pick(kUnauthorized);
  // The server's own words win over the texts by status, so a 503 with "Maintenance until noon"
  // shows that sentence.
  if (!text::IsBlank(server)) return server;
  // An answer that could not be decoded may have status 200, so this has to be settled before the
  // status is looked at.
  if (kind == ApiErrorKind::Exception) return pick(kUnusableAnswer);
  if (status >= 500) return pick(kServerError);
  switch (status) {
    case 400: return pick(kBadRequest);
    case 401: return pick(kUnauthorized);
    case 403: return pick(kForbidden);
    case 404: return pick(kNotFound);
    // Takes in every remaining status, such as 409 or 429 without a message.
    default: return pick(kGeneral);
  }
}

bool ApiErrorNotifier::IsNotificationSuppressed(std::string_view url, std::string_view method, std::int64_t status) {
  if (ContainsIgnoreCase(url, routes::kUpdatePath) || ContainsIgnoreCase(url, routes::kProfilePath)) return true;
  // Only reads are quiet on these paths; a POST to the same address is still reported.
  if (text::EqualsIgnoreCase(method, "GET")) {
    for (auto path : routes::kQuietGetPaths) {
      if (ContainsIgnoreCase(url, path)) return true;
    }
  }
  // Status 0 means that no answer came, so a lost connection during sign-in is still shown.
  if (status >= 1 && IsExpectedAuthStatus(url, status)) return true;
  if ((status == 400 || status == 404) && ContainsIgnoreCase(url, routes::kProfileChangePath)) return true;
  return false;
}

std::string ApiErrorNotifier::ExtractServerMessage(std::string_view errorText) {
  if (text::IsBlank(errorText)) return {};
  auto body = TextAfterBodyMarker(errorText);
  if (text::IsBlank(body)) return {};
  try {
    auto document = engine::json::Parse(body);
    if (document.is_object()) {
      namespace names = routes::json;
      auto list = document.find(std::string(names::kErrorList));
      if (list != document.end() && list->is_array() && !list->empty()) {
        const auto& first = list->front();
        // A null first element ends the search with no message; the properties below are tried
        // only when the list is missing, empty or not an array.
        if (first.is_null()) return {};
        // An element that is not a string is shown as its JSON text.
        return first.is_string() ? first.get<std::string>() : first.dump();
      }
      for (auto name : {names::kErrorMessage, names::kError, names::kErrorDetail}) {
        auto value = TextProperty(document, name);
        if (!text::IsBlank(value)) return value;
      }
      // An object with a status and a trace id but no usable text has nothing for the user;
      // without this return its raw JSON would be shown.
      if (document.contains(std::string(names::kErrorStatus)) && document.contains(std::string(names::kErrorTraceId))) {
        return {};
      }
    }
  } catch (const std::exception&) {
    // The parser's reason quotes the body, which is not logged.
    if (log_) log_->Debug("The error body is not JSON (" + std::to_string(body.size()) + " bytes)");
  }
  // Reached by plain-text bodies and by JSON in which nothing above was found.
  return ShortenMessage(body);
}

std::string ApiErrorNotifier::BodyForErrorText(std::string_view body) {
  // Looks at the raw body first, since the extraction below may keep one property and lose the
  // signs of a trace in another.
  if (IsHiddenMessage(body)) return {};
  // The marker is put in front because ExtractServerMessage reads only what follows it. List
  // elements and properties come back at full length, hence the shortening here.
  auto message = ShortenMessage(ExtractServerMessage(std::string(kBodyMarker) + std::string(body)));
  if (text::IsBlank(message) || IsHiddenMessage(message)) return {};
  // Building the object through the JSON library escapes quotes and line breaks in the message.
  // {"detail":"No such code"} becomes {"message":"No such code"}.
  engine::json::OrderedJson object = engine::json::OrderedJson::object();
  object[std::string(routes::json::kErrorMessage)] = message;
  return engine::json::Dump(object);
}

std::string ApiErrorNotifier::ShortenMessage(std::string_view message) {
  if (text::IsBlank(message)) return {};
  auto trimmed = text::Trim(message);
  if (text::Contains(trimmed, kBodyMarker, text::StringComparison::OrdinalIgnoreCase)) {
    trimmed = TextAfterBodyMarker(trimmed);
  }
  if (text::Utf16Length(trimmed) <= kMaxMessageLength) return trimmed;
  // The limit counts UTF-16 units but the string is UTF-8, so the index is converted to a byte
  // offset first. In 200 Cyrillic letters the cut falls at byte 360; cutting at byte 180 would
  // keep only 90 letters.
  auto cut = text::TrimEnd(trimmed.substr(0, text::Utf8OffsetFromUtf16Index(trimmed, kMaxMessageLength)));
  return text::Trim(cut) + std::string(kEllipsis);
}

// Only the latest notice is compared: A, B, A within a second shows all three. An age of 1999.6 ms
// rounds to 2000, is no longer below the interval, and the text may appear again.
bool ApiErrorNotifier::IsRepeatedError(std::string_view message) const {
  if (!lastShown_ || *lastShown_ != message) return false;
  // Whole milliseconds: a clock summed from frame lengths must not move the
  // window's end by a rounding error.
  return std::chrono::round<std::chrono::milliseconds>(engine::Time::UtcNow() - lastShownAt_) < kRepeatInterval;
}

// Called only for notices that are shown. A dropped repeat does not restart the interval, so a
// failure repeated every second appears at 0, 2 and 4 seconds.
void ApiErrorNotifier::RememberShownError(std::string_view message) {
  lastShown_ = std::string(message);
  lastShownAt_ = engine::Time::UtcNow();
}

bool ApiErrorNotifier::IsHiddenMessage(std::string_view message) {
  if (text::IsBlank(message)) return false;
  auto any = [message](const auto& words) {
    for (auto word : words) {
      if (ContainsIgnoreCase(message, word)) return true;
    }
    return false;
  };
  return any(kHiddenWordsA) && any(kHiddenWordsB);
}

// Any language code other than "ru", such as "de", selects the English built-in texts.
bool ApiErrorNotifier::UsesRussianTexts() const { return !localization_ || localization_->LanguageCode() == "ru"; }

std::string_view ApiErrorNotifier::Pick(std::string_view russian, std::string_view english) const {
  return UsesRussianTexts() ? russian : english;
}

std::string ApiErrorNotifier::LocalizeErrorText(std::string_view key, std::string_view fallback) {
  if (!localization_) return std::string(fallback);
  auto localized = localization_->GetText(key, routes::keywords::kTextTable);
  // A text equal to its key counts as a missing translation; otherwise the user would read
  // something like "backend.error.general".
  if (text::IsBlank(localized) || localized == key) return std::string(fallback);
  return localized;
}

}  // namespace velmora
