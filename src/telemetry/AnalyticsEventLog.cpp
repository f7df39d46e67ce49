#include "telemetry/AnalyticsEventLog.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Task.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "telemetry/UtcText.h"

namespace velmora {

namespace {

constexpr std::string_view kFlushCall = "flush";

std::string& Pending() {
  static std::string pending;
  return pending;
}

engine::Task<void> PostAsync(std::string url, std::string body) {
  engine::WebRequest request(url, "POST");
  request.SetUploadHandler(
      engine::UploadHandler::Text(body, std::string(AnalyticsEventLog::kUploadContentType)));
  request.SetTimeoutSeconds(AnalyticsEventLog::kUploadTimeoutSeconds);
  co_await request.SendAsync();
  if (request.Result() != engine::WebRequestResult::Success) {
    engine::Debug::LogWarning("Analytics events not uploaded: " + request.Error());
  }
}

}  // namespace

std::filesystem::path AnalyticsEventLog::FilePath() {
  return engine::Application::PersistentDataPath() / kFolderName / kFileName;
}

void AnalyticsEventLog::Append(std::string_view call, nlohmann::json members) {
  nlohmann::ordered_json line;
  line["time"] = utc_text::Iso(engine::Time::UtcNow());
  line["call"] = std::string(call);
  if (members.is_object()) {
    for (auto& [name, value] : members.items()) line[name] = value;
  }
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (call != kFlushCall && Pending().size() + text.size() <= kMaxPendingBytes) Pending() += text;
  std::string error;
  if (!engine::files::AppendText(FilePath(), text, &error, 0600)) {
    engine::Debug::LogWarning("Analytics event not written: " + error);
  }
}

void AnalyticsEventLog::Upload() {
  std::string body = std::move(Pending());
  Pending().clear();
  const std::string url = engine::text::Trim(engine::PlayerPrefs::GetString(kUploadUrlKey));
  if (url.empty() || body.empty()) return;
  if (!engine::url::IsHttpUrl(url)) {
    engine::Debug::LogWarning("Analytics upload address is not an http or https address: " + url);
    return;
  }
  PostAsync(url, std::move(body)).Forget();
}

void AnalyticsEventLog::ResetPending() { Pending().clear(); }

}  // namespace velmora
