#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/ApiResult.h"

namespace velmora {

class IStatusPanel;
class ILocalizationService;
class ILogService;

// Tells the user about failed backend requests in the status panel, in the
// user's language, with the server's own message where it sent one, and never
// the same text twice within 2 seconds. Failures that the account flows
// expect, and those of a few quiet paths, are not shown.
//
// Error texts of HTTP failures carry the server's message after kBodyMarker
// (BodyForErrorText); the notice reads it from there.
class ApiErrorNotifier {
 public:
  // Both may be null: without a panel nothing is shown; without localization
  // the Russian texts are used.
  ApiErrorNotifier(std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILocalizationService> localization,
                   std::shared_ptr<ILogService> log);

  static constexpr std::string_view kBodyMarker = "Body:";
  static constexpr std::chrono::milliseconds kRepeatInterval{2000};
  // Server messages longer than this are cut and end in an ellipsis.
  static constexpr std::size_t kMaxMessageLength = 180;

  // Shows one failure (or drops it as a repeat or a blank message).
  void NotifyApiError(ApiErrorKind kind, std::int64_t status, std::string_view errorText);
  // Tells the user that no backend server is configured (the request was
  // not sent); like any message, not again within the repeat interval.
  void NotifyNotConfigured();
  static constexpr std::string_view kNotConfiguredKey = "backend.not_configured";
  // The text to show for a failure; empty for none.
  std::string MapApiErrorMessage(ApiErrorKind kind, std::int64_t status, std::string_view errorText);
  // Whether a failure of this request is kept from the user.
  static bool IsNotificationSuppressed(std::string_view url, std::string_view method, std::int64_t status);

  // The server's message in an error text: the error list's first element,
  // else the message, error or detail text of the JSON body, else the body
  // itself shortened; empty when the text carries no body.
  std::string ExtractServerMessage(std::string_view errorText);
  static std::string ShortenMessage(std::string_view text);
  // What an error text keeps of an answer's body, to go after kBodyMarker:
  // the server's message (read as ExtractServerMessage reads it, shortened)
  // as a one-line JSON object {"message": ...}; empty for a body without a
  // message and for a server's stack trace. However long the body, this is
  // at most about kMaxMessageLength characters.
  std::string BodyForErrorText(std::string_view body);

 private:
  bool IsRepeatedError(std::string_view text) const;
  void RememberShownError(std::string_view text);
  static bool IsHiddenMessage(std::string_view text);
  bool UsesRussianTexts() const;
  std::string LocalizeErrorText(std::string_view key, std::string_view fallback);
  std::string_view Pick(std::string_view russian, std::string_view english) const;

  std::shared_ptr<IStatusPanel> statusPanel_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILogService> log_;
  std::optional<std::string> lastShown_;
  std::chrono::system_clock::time_point lastShownAt_{};
};

}  // namespace velmora
