/*
 * Builds one JSON line per analytics call and sends it two ways: into a text buffer that a worker
 * appends to the event file, and into a queue that Upload posts to a configured address. The two
 * ways are independent, so a line dropped from the queue can still reach the file. FileSink is
 * shared between threads and guarded by two mutexes, taken in the order fileMutex, textMutex;
 * Uploads has no lock and must stay on the main thread. Both are held by shared_ptr, since a
 * posted write or a running request may outlast the state that began it.
 */
#include "telemetry/AnalyticsEventLog.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Task.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "telemetry/UtcText.h"

namespace velmora {

namespace {

// Append compares with this: lines of this call go to the file but not into the upload queue.
constexpr std::string_view kFlushCall = "flush";

// The file side, shared with the writing worker.
struct FileSink {
  std::mutex fileMutex;  // one write at a time, in the order lines came
  // Guards text and writeQueued. It is held only to append or swap, so Append does not wait for
  // the disk.
  std::mutex textMutex;
  std::string text;  // collected, not written yet
  // Set when EndOfFrame posts a write and cleared when WriteNow takes the text; while it is set,
  // further frames post nothing.
  bool writeQueued = false;
  std::filesystem::path file;
  std::filesystem::path rotated;
};

// The upload side: main thread only.
struct Uploads {
  std::deque<std::string> lines;
  // The sum of the sizes in lines; whatever changes lines has to change this too.
  std::size_t bytes = 0;
  std::uint64_t dropped = 0;
  // The part of dropped that a warning has already reported.
  std::uint64_t droppedWarned = 0;
  bool inFlight = false;
  // An Upload was asked for while a request was running; a successful end of that request starts
  // it.
  bool again = false;

  void Add(std::string line) {
    bytes += line.size();
    lines.push_back(std::move(line));
    Trim();
  }
  // The oldest lines go first.
  void Trim() {
    // With 1,048,000 bytes waiting, a line of 1,000 makes 1,049,000, over the limit of 1,048,576;
    // dropping an oldest line of 500 leaves 1,048,500, which fits. A single line above the limit
    // empties the queue, itself included.
    while (bytes > AnalyticsEventLog::kMaxPendingBytes && !lines.empty()) {
      bytes -= lines.front().size();
      lines.pop_front();
      ++dropped;
    }
  }
  void Clear() {
    lines.clear();
    bytes = 0;
  }
};

// The collected lines cut into the pieces that fill the file, each after the
// first going to a file moved aside before it: the first continues a file of
// `size` bytes, every piece holds at most kMaxFileBytes (a line longer than
// that is dropped and counted in `dropped`).
std::vector<std::string> CutIntoFiles(std::string_view text, std::uintmax_t size, std::size_t& dropped) {
  // The first piece always exists and may stay empty: with a file of 1,048,000 bytes and a first
  // line of 1,000, the line opens the second piece and nothing is added to the old file.
  std::vector<std::string> pieces(1);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // The newline counts towards the line's size; a last line without one is taken as it is.
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (line.size() > AnalyticsEventLog::kMaxFileBytes) {
      ++dropped;
      continue;
    }
    if (size > 0 && size + line.size() > AnalyticsEventLog::kMaxFileBytes) {
      pieces.emplace_back();
      size = 0;
    }
    pieces.back() += line;
    size += line.size();
  }
  return pieces;
}

// Takes what was collected and appends it, moving a full file aside first:
// whatever the batch holds, neither file passes kMaxFileBytes. Of a batch
// that fills more than two files only the last two are written (the others
// would be moved aside and replaced at once).
void WriteNow(FileSink& sink) {
  // Locked before the text is taken and held until it is written. Were the text taken first,
  // another thread could take later lines and write them ahead of these.
  std::lock_guard fileLock(sink.fileMutex);
  std::string text;
  {
    std::lock_guard textLock(sink.textMutex);
    text.swap(sink.text);
    // Cleared under the same lock as the swap, so a line collected after it finds the flag down
    // and gets a write of its own.
    sink.writeQueued = false;
  }
  if (text.empty()) return;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::exists(sink.file, ec) ? std::filesystem::file_size(sink.file, ec) : 0;
  if (ec) size = 0;
  std::size_t dropped = 0;
  const auto pieces = CutIntoFiles(text, size, dropped);
  if (dropped > 0) {
    engine::Debug::LogWarning("Analytics: " + std::to_string(dropped) + " event lines longer than " +
                              std::to_string(AnalyticsEventLog::kMaxFileBytes) + " bytes were not written.");
  }
  // With four pieces, first is 2: the current file is removed, the third piece starts a new one,
  // that is moved aside, and the fourth becomes the current file.
  const std::size_t first = pieces.size() > 2 ? pieces.size() - 2 : 0;
  if (first > 0) std::filesystem::remove(sink.file, ec);
  for (std::size_t i = first; i < pieces.size(); ++i) {
    // Piece 0 continues the current file, so only later pieces move it aside. After the removal
    // above there is nothing to move for the first one written.
    if (i > 0 && std::filesystem::exists(sink.file, ec)) {
      std::filesystem::rename(sink.file, sink.rotated, ec);
      if (ec) engine::Debug::LogWarning("The analytics event file could not be moved aside: " + ec.message());
    }
    std::string error;
    if (!pieces[i].empty() && !engine::files::AppendText(sink.file, pieces[i], &error, 0600)) {
      engine::Debug::LogWarning("Analytics events not written: " + error);
    }
  }
}

struct EventLogState {
  std::shared_ptr<FileSink> sink = std::make_shared<FileSink>();
  std::shared_ptr<Uploads> uploads = std::make_shared<Uploads>();

  EventLogState() {
    sink->file = AnalyticsEventLog::FilePath();
    sink->rotated = AnalyticsEventLog::RotatedFilePath();
  }
  // The state goes with its runtime, after the workers stopped: what is
  // still collected is written then.
  ~EventLogState() { WriteNow(*sink); }
  EventLogState(const EventLogState&) = delete;
  EventLogState& operator=(const EventLogState&) = delete;

  void EndOfFrame() {
    {
      std::lock_guard lock(sink->textMutex);
      if (sink->text.empty() || sink->writeQueued) return;
      sink->writeQueued = true;
    }
    // Posted after textMutex is released. The lambda holds its own reference to the sink, so
    // mutexes and paths stay valid for the worker.
    engine::WorkerPool::Current().Post([sink = sink] { WriteNow(*sink); });
  }
};

EventLogState* State() {
  // Without a current runtime there is no state: the public calls then do nothing or report 0.
  if (!engine::Runtime::HasCurrent()) return nullptr;
  return &engine::RuntimeLocal<EventLogState>::Get(engine::FramePhase::EndOfFrame, &EventLogState::EndOfFrame);
}

void WarnDropped(Uploads& uploads) {
  // Reports only what is new: 7 dropped with 4 already warned about gives a warning for 3, and the
  // next call is silent unless more are dropped.
  if (uploads.dropped == uploads.droppedWarned) return;
  engine::Debug::LogWarning("Analytics: " + std::to_string(uploads.dropped - uploads.droppedWarned) +
                            " event lines were dropped; more than " +
                            std::to_string(AnalyticsEventLog::kMaxPendingBytes) + " bytes waited for an upload.");
  uploads.droppedWarned = uploads.dropped;
}

// The parameters are taken by value because Upload returns while the request is still running;
// references would be left dangling across the co_await.
engine::Task<void> PostAsync(std::shared_ptr<Uploads> uploads, std::string url, std::vector<std::string> batch) {
  std::string body;
  // Each line already ends with its newline, so joining them gives the body.
  for (const auto& line : batch) body += line;
  engine::WebRequest request(url, "POST");
  request.SetUploadHandler(engine::UploadHandler::Text(body, std::string(AnalyticsEventLog::kUploadContentType)));
  request.SetTimeoutSeconds(AnalyticsEventLog::kUploadTimeoutSeconds);
  co_await request.SendAsync();
  uploads->inFlight = false;
  if (request.Result() != engine::WebRequestResult::Success) {
    engine::Debug::LogWarning("Analytics events not uploaded (" + std::to_string(batch.size()) +
                              " lines are sent again with the next flush): " + request.Error());
    // Back in front of what came meanwhile, oldest first.
    for (auto line = batch.rbegin(); line != batch.rend(); ++line) {
      // The size is read before the move empties the string. Going backwards keeps the order: a
      // batch of a, b with c waiting becomes b, c and then a, b, c.
      uploads->bytes += line->size();
      uploads->lines.push_front(std::move(*line));
    }
    uploads->Trim();
    // A request remembered meanwhile is forgotten, so a failing address is not tried again at once
    // but with the next Upload.
    uploads->again = false;
    co_return;
  }
  // The flag is cleared before Upload starts the next request. The runtime may have ended during
  // the wait, hence the check.
  if (std::exchange(uploads->again, false) && engine::Runtime::HasCurrent()) AnalyticsEventLog::Upload();
}

}  // namespace

std::filesystem::path AnalyticsEventLog::FilePath() {
  return engine::Application::PersistentDataPath() / kFolderName / kFileName;
}

std::filesystem::path AnalyticsEventLog::RotatedFilePath() {
  return engine::Application::PersistentDataPath() / kFolderName / kRotatedFileName;
}

void AnalyticsEventLog::Append(std::string_view call, nlohmann::json members) {
  auto* state = State();
  if (!state) return;
  // The ordered type keeps "time" and "call" in front. A member with one of these names replaces
  // the value in its place, and members that are not an object are left out.
  nlohmann::ordered_json line;
  line["time"] = utc_text::Iso(engine::Time::UtcNow());
  line["call"] = std::string(call);
  if (members.is_object()) {
    for (auto& [name, value] : members.items()) line[name] = value;
  }
  // Without indentation the dump stays on one line, as newlines inside strings are escaped. The
  // replace handler keeps invalid UTF-8 from throwing.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  {
    std::lock_guard lock(state->sink->textMutex);
    state->sink->text += text;
  }
  // Comes after the copy into the sink, because this moves the text away.
  if (call != kFlushCall) state->uploads->Add(std::move(text));
}

void AnalyticsEventLog::Upload() {
  auto* state = State();
  if (!state) return;
  auto& uploads = *state->uploads;
  WarnDropped(uploads);
  if (uploads.inFlight) {
    uploads.again = true;
    return;
  }
  const std::string url = engine::text::Trim(engine::PlayerPrefs::GetString(kUploadUrlKey));
  if (url.empty() || uploads.lines.empty()) {
    // With no address the queue is emptied at each call, so lines do not pile up for an upload
    // that is not set up.
    uploads.Clear();
    return;
  }
  if (!IsUploadAddressAllowed(url)) {
    engine::Debug::LogWarning("Analytics are uploaded only over https (or to this machine), not to " +
                              engine::text::ToLower(url.substr(0, url.find("://"))) + " addresses; nothing was sent.");
    uploads.Clear();
    return;
  }
  std::vector<std::string> batch(std::make_move_iterator(uploads.lines.begin()),
                                 std::make_move_iterator(uploads.lines.end()));
  // The strings were moved out, but the deque still holds their empty shells and bytes the old
  // sum; both must be reset before new lines are added.
  uploads.Clear();
  // Set before the call: should the request end before PostAsync returns, setting it afterwards
  // would leave it true and block every later upload.
  uploads.inFlight = true;
  PostAsync(state->uploads, url, std::move(batch)).Forget();
}

void AnalyticsEventLog::WriteCollected() {
  if (auto* state = State()) WriteNow(*state->sink);
}

void AnalyticsEventLog::ResetPending() {
  auto* state = State();
  if (!state) return;
  // Only the upload queue and its drop counters are reset; text collected for the file is still
  // written.
  state->uploads->Clear();
  state->uploads->dropped = state->uploads->droppedWarned = 0;
}

std::size_t AnalyticsEventLog::CollectedBytes() {
  auto* state = State();
  if (!state) return 0;
  // A worker may be taking the text at this moment. The upload counters below need no lock, being
  // used on the main thread only.
  std::lock_guard lock(state->sink->textMutex);
  return state->sink->text.size();
}

std::size_t AnalyticsEventLog::PendingBytes() {
  auto* state = State();
  // Lines of a running request are not counted; they count again if it fails and they return to
  // the queue.
  return state ? state->uploads->bytes : 0;
}

std::size_t AnalyticsEventLog::PendingLines() {
  auto* state = State();
  return state ? state->uploads->lines.size() : 0;
}

std::uint64_t AnalyticsEventLog::DroppedLines() {
  auto* state = State();
  return state ? state->uploads->dropped : 0;
}

bool AnalyticsEventLog::IsUploadAddressAllowed(std::string_view url) {
  if (!engine::url::IsHttpUrl(url)) return false;
  if (engine::text::StartsWith(url, "https://", engine::text::StringComparison::OrdinalIgnoreCase)) return true;
  return engine::url::IsLoopbackAddress(url);
}

}  // namespace velmora
