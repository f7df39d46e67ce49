#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// Where analytics go: one JSON object a line, appended to
// <data folder>/analytics/events.jsonl as each call is made. Every line has
// "time" (UTC, ISO 8601) and "call" (activate, event, flush, profile_id,
// profile, error) plus the call's own members; an event's parameter text is
// kept as a string member, so a line stays valid whatever it holds. Texts
// that are not valid UTF-8 are written with replacement characters.
//
// Nothing leaves the machine unless the preference kUploadUrlKey names an
// http(s) address (the backend's event route): then each flush posts the
// lines written since the last one there, as JSON lines. A failed upload is
// a warning; the lines stay in the file.
//
// A line that cannot be written is reported as an engine warning (never an
// error, which would come back here as an error report) and dropped.
class AnalyticsEventLog {
 public:
  static constexpr std::string_view kFolderName = "analytics";
  static constexpr std::string_view kFileName = "events.jsonl";
  static constexpr std::string_view kUploadUrlKey = "analytics.upload_url";
  static constexpr std::string_view kUploadContentType = "application/x-ndjson";
  static constexpr int kUploadTimeoutSeconds = 30;
  // Lines waiting for an upload are kept up to this size; later ones wait
  // in the file only.
  static constexpr std::size_t kMaxPendingBytes = 1 << 20;

  static std::filesystem::path FilePath();
  // Adds "time" and "call" in front of the members and appends the line.
  static void Append(std::string_view call, nlohmann::json members = nlohmann::json::object());
  // Sends the lines written since the last upload to the configured address,
  // or forgets them when none is configured. Flushes are not sent.
  static void Upload();
  // Forgets the lines waiting for an upload (a fresh process).
  static void ResetPending();
};

}  // namespace velmora
