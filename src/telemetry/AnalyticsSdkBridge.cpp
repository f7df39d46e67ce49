/*
 * Turns analytics calls into records of AnalyticsEventLog, one Append per call, with an upload
 * started by a flush. Activation, the log subscription and the current screen share one
 * process-wide state object. ActivateAnalytics has to run before engine errors are forwarded,
 * because it adds the OnLogMessage subscription; the sending methods do not check for activation
 * themselves. Lesson events get their parameter text here, since it includes the current screen,
 * while the other parameter texts arrive ready made.
 */
#include "telemetry/AnalyticsSdkBridge.h"

#include <cctype>
#include <cstdio>

#include "app/host/AppConstants.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "telemetry/AnalyticsEventLog.h"
#include "telemetry/AnalyticsNames.h"

namespace velmora {

namespace {

struct BridgeState {
  bool activated = false;
  engine::EventToken logToken{};
  // Tells whether logToken came from a real subscription; ResetProcessState removes the token only
  // then.
  bool subscribed = false;
  std::string currentScreen;
};

// The state is created at the first call, so it does not depend on the order in which static
// objects of other files are initialised.
BridgeState& State() {
  static BridgeState state;
  return state;
}

}  // namespace

void AnalyticsSdkBridge::ActivateAnalytics() {
  auto& state = State();
  if (state.activated) return;
  // Set before the work below, so a nested call made during activation returns at once instead of
  // subscribing twice.
  state.activated = true;
  // Read before the marker is written; otherwise the first launch would also be recorded as
  // launched_before = true.
  const bool launchedBefore = engine::PlayerPrefs::HasKey(kFirstLaunchKey);
  if (!launchedBefore) {
    engine::PlayerPrefs::SetInt(kFirstLaunchKey, 1);
    engine::PlayerPrefs::Save();
  }
  // The two switches of the configuration: whether this activation counts as
  // an update of an earlier installation, and location tracking (off).
  AnalyticsEventLog::Append("activate", {{"launched_before", launchedBefore}, {"location_tracking", false}});
  state.logToken = engine::Debug::LogMessageReceived().Add(&AnalyticsSdkBridge::OnLogMessage);
  state.subscribed = true;
}

bool AnalyticsSdkBridge::IsActivated() { return State().activated; }

void AnalyticsSdkBridge::SendEvent(std::string_view name, std::string_view parametersJson) {
  // The parameters are passed on as one text value and are not parsed here, so the caller is
  // responsible for their being valid JSON.
  AnalyticsEventLog::Append("event", {{"name", std::string(name)}, {"parameters", std::string(parametersJson)}});
}

void AnalyticsSdkBridge::SendEventNamed(std::string_view name) {
  AnalyticsEventLog::Append("event", {{"name", std::string(name)}});
}

void AnalyticsSdkBridge::FlushEvents() {
  // The flush record is appended before the upload starts, not after it.
  AnalyticsEventLog::Append("flush");
  AnalyticsEventLog::Upload();
}

void AnalyticsSdkBridge::SetProfileId(std::string_view id) {
  AnalyticsEventLog::Append("profile_id", {{"id", std::string(id)}});
}

// Uses the same record kind as SetProfileId, with a JSON null in place of the text to mark the
// removal.
void AnalyticsSdkBridge::ClearProfileId() { AnalyticsEventLog::Append("profile_id", {{"id", nullptr}}); }

void AnalyticsSdkBridge::ReportUserProfile(const UserRecord* account) {
  // The account only decides whether a profile is sent; none of its fields go into the attributes.
  if (account == nullptr) return;
  nlohmann::json attributes = {{std::string(kVersionAttribute), AppConstants::GetAppVersionNumberCached()}};
  std::string language = engine::SystemLanguageName(engine::Application::GetSystemLanguage());
  if (!engine::text::IsBlank(language)) attributes[std::string(kLanguageAttribute)] = language;
  AnalyticsEventLog::Append("profile", {{"attributes", attributes}});
  FlushEvents();
}

void AnalyticsSdkBridge::ReportLogError(std::string_view group, std::string_view code) {
  AnalyticsEventLog::Append("error", {{"group", std::string(group)}, {"code", std::string(code)}});
}

void AnalyticsSdkBridge::OnLogMessage(const std::string& /*message*/, const std::string& /*stackTrace*/,
                                      engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
      ReportLogError(kErrorGroup, kErrorCode);
      break;
    case engine::LogType::Assert:
      ReportLogError(kErrorGroup, kAssertionCode);
      break;
    case engine::LogType::Exception:
      ReportLogError(kExceptionGroup, kExceptionCode);
      // Flushed here so that an exception report does not wait for the next regular flush, as
      // errors and assertions do.
      FlushEvents();
      break;
    case engine::LogType::Warning:
    case engine::LogType::Log:
      break;
  }
}

std::string AnalyticsSdkBridge::GetPlatformName() {
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::OSXPlayer: return "macos";
    case engine::RuntimePlatform::WindowsPlayer: return "windows";
    case engine::RuntimePlatform::IPhonePlayer: return "ios";
    case engine::RuntimePlatform::Android: return "android";
    default: break;
  }
  // Platforms without a fixed word report the engine's own name in lower case.
  std::string name = engine::RuntimePlatformName(engine::Application::Platform());
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char may hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool AnalyticsSdkBridge::IssuesAnalyticsIdentifier() { return false; }

// The timeout is ignored. The result holds a present but empty text, so a caller must test the
// text for blank and not only whether the optional has a value.
engine::Task<std::optional<std::string>> AnalyticsSdkBridge::RequestAnalyticsIdentifierAsync(int /*timeoutMs*/) {
  // Only the handheld back ends hand out an identifier of their own; this
  // build's event log has none, so every platform answers at once.
  co_return std::optional<std::string>(std::string());
}

// Refers to the live state: a caller that needs the old name after SetCurrentScreen must copy it
// first.
const std::string& AnalyticsSdkBridge::CurrentScreen() { return State().currentScreen; }

void AnalyticsSdkBridge::SetCurrentScreen(std::string name) { State().currentScreen = std::move(name); }

std::string AnalyticsSdkBridge::EscapeJson(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The item id and title are written even when empty; the other members are left out when blank or,
// for the length, not above 0. With id a1, title Heart, no kind, length 0, no screen and the extra
// "seconds":12 the result is {"item_id":"a1","title":"Heart","seconds":12}.
std::string AnalyticsSdkBridge::BuildLessonParameters(std::string_view itemId, std::string_view title,
                                                      std::string_view kind, std::int32_t length,
                                                      std::string_view extra) {
  using namespace analytics_names;
  std::string json = "{\"" + std::string(kItemId) + "\":\"" + EscapeJson(itemId) + "\",\"" + std::string(kTitle) +
                     "\":\"" + EscapeJson(title) + "\"";
  if (!engine::text::IsBlank(kind)) json += ",\"" + std::string(kKind) + "\":\"" + EscapeJson(kind) + "\"";
  if (length > 0) json += ",\"" + std::string(kLength) + "\":" + engine::text::ToInvariantString(length);
  const auto& screen = CurrentScreen();
  if (!engine::text::IsBlank(screen)) {
    json += ",\"" + std::string(kLessonScreen) + "\":\"" + EscapeJson(screen) + "\"";
  }
  // Joined as it stands, so it must be finished members with escaped values, without braces or a
  // leading comma.
  if (!engine::text::IsBlank(extra)) json += "," + std::string(extra);
  json += "}";
  return json;
}

void AnalyticsSdkBridge::ResetProcessState() {
  auto& state = State();
  // The token has to be used before the next statement overwrites it; a handler left behind would
  // be joined by a second one at the next activation.
  if (state.subscribed) engine::Debug::LogMessageReceived().Remove(state.logToken);
  state = BridgeState{};
  AnalyticsEventLog::ResetPending();
}

}  // namespace velmora
