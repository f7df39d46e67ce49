#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/Debug.h"
#include "engine/core/Task.h"

namespace velmora {

// The only code that talks to the analytics back end. It activates it once
// per process, forwards the engine's errors and exceptions as error reports,
// sends the events AnalyticsService builds, sets and clears the profile id,
// sends the profile update, names the platform and holds the current screen.
//
// The back end is our own event log (AnalyticsEventLog): every call becomes
// one JSON line in the data folder; a flush also uploads the new lines when
// an upload address is configured.
//
// All state is process-wide and main-thread only.
class AnalyticsSdkBridge {
 public:
  // Preferences: written with 1 on the first launch and never removed.
  static constexpr std::string_view kFirstLaunchKey = "analytics.firstLaunch";
  // Group identifiers of the forwarded engine errors and exceptions.
  static constexpr std::string_view kErrorGroup = "engine-error";
  static constexpr std::string_view kExceptionGroup = "engine-exception";
  // Codes of the forwarded messages: what kind of message it was. Error
  // reports leave the machine, so they never carry a message's text (which
  // can name addresses, answers or the user); the log file keeps it.
  static constexpr std::string_view kErrorCode = "error";
  static constexpr std::string_view kAssertionCode = "assertion";
  static constexpr std::string_view kExceptionCode = "exception";
  // Attribute keys of the profile update.
  static constexpr std::string_view kVersionAttribute = "app_version";
  static constexpr std::string_view kLanguageAttribute = "system_language";

  // Once per process (later calls do nothing): reads and writes the
  // first-launch marker, records the activation and subscribes to the
  // engine's log messages.
  static void ActivateAnalytics();
  static bool IsActivated();

  static void SendEvent(std::string_view name, std::string_view parametersJson);
  static void SendEventNamed(std::string_view name);
  static void FlushEvents();
  static void SetProfileId(std::string_view id);
  static void ClearProfileId();
  // The app version number and the system language's name (when not blank),
  // then a flush; null does nothing.
  static void ReportUserProfile(const UserRecord* account);
  // An error report of a fixed group and code.
  static void ReportLogError(std::string_view group, std::string_view code);
  // Errors and assertions go to the error group, exceptions to the exception
  // group followed by a flush, each with the code of its kind; warnings and
  // plain messages are not reported.
  static void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type);

  static std::string GetPlatformName();
  // Whether the back end hands out a device identifier of its own: only the
  // handheld back ends do, and this build's event log is none of them.
  static bool IssuesAnalyticsIdentifier();
  // The back end's device identifier: empty at once where it issues none;
  // handheld platforms would ask it and wait at most timeoutMs (a missing
  // text on time-out).
  static engine::Task<std::optional<std::string>> RequestAnalyticsIdentifierAsync(int timeoutMs);

  // The last non-blank screen name given to ReportScreenShown.
  static const std::string& CurrentScreen();
  static void SetCurrentScreen(std::string name);

  // JSON helpers of the parameter texts. EscapeJson makes a text safe
  // between double quotes: backslash and quote are escaped, and so are the
  // control characters (\n, \r, \t, \b, \f, else \u00XX), so the result is
  // always valid JSON; other characters pass unchanged.
  static std::string EscapeJson(std::string_view text);
  static std::string BuildLessonParameters(std::string_view itemId, std::string_view title, std::string_view kind,
                                           std::int32_t length, std::string_view extra);

  // Back to a fresh process: no activation, no log subscription, no screen.
  static void ResetProcessState();
};

}  // namespace velmora
