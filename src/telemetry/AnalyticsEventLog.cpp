#include "telemetry/AnalyticsEventLog.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "telemetry/UtcText.h"

namespace velmora {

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
  std::string error;
  if (!engine::files::AppendText(FilePath(), text, &error, 0600)) {
    engine::Debug::LogWarning("Analytics event not written: " + error);
  }
}

}  // namespace velmora
