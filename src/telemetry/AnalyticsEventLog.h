#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// Where analytics go: one JSON object a line in
// <data folder>/analytics/events.jsonl. Every line has "time" (UTC, ISO
// 8601) and "call" (activate, event, flush, profile_id, profile, error) plus
// the call's own members; an event's parameter text is kept as a string
// member, so a line stays valid whatever it holds. Texts that are not valid
// UTF-8 are written with replacement characters.
//
// The main thread only collects lines: at the end of each frame a worker
// appends what was collected (at shutdown the rest is written before the
// runtime ends). A file that would grow past kMaxFileBytes is first moved to
// events.1.jsonl (replacing the one before), line by line however much one
// write holds, so the two never hold more than twice that; a line longer
// than kMaxFileBytes is left out. A line that cannot be written is an engine
// warning (never an error, which would come back here as an error report).
//
// Nothing leaves the machine unless the preference kUploadUrlKey names an
// https address (or an http one on this machine, for the sample backend):
// then each flush posts the lines collected since the last upload, one
// upload at a time. A failed upload is a warning and its lines are sent
// again with the next flush. At most kMaxPendingBytes wait: beyond that the
// oldest are dropped, and the next flush warns how many.
class AnalyticsEventLog {
 public:
  static constexpr std::string_view kFolderName = "analytics";
  static constexpr std::string_view kFileName = "events.jsonl";
  static constexpr std::string_view kRotatedFileName = "events.1.jsonl";
  static constexpr std::string_view kUploadUrlKey = "analytics.upload_url";
  static constexpr std::string_view kUploadContentType = "application/x-ndjson";
  static constexpr int kUploadTimeoutSeconds = 30;
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
  static constexpr std::size_t kMaxPendingBytes = 1 << 20;

  static std::filesystem::path FilePath();
  static std::filesystem::path RotatedFilePath();
  // Adds "time" and "call" in front of the members and collects the line.
  static void Append(std::string_view call, nlohmann::json members = nlohmann::json::object());
  // Sends the lines collected since the last upload to the configured
  // address, or forgets them when none is configured. Flushes are not sent.
  static void Upload();
  // Writes the collected lines now, on this thread, after a running write.
  static void WriteCollected();
  // Forgets the lines waiting for an upload (a fresh process).
  static void ResetPending();

  // What waits: bytes collected for the file, bytes and lines for an
  // upload, and lines dropped from the upload queue so far.
  static std::size_t CollectedBytes();
  static std::size_t PendingBytes();
  static std::size_t PendingLines();
  static std::uint64_t DroppedLines();
  // Whether the address may receive the events (https, or http to this
  // machine).
  static bool IsUploadAddressAllowed(std::string_view url);
};

}  // namespace velmora
