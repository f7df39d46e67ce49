/*
 * Answers the voice-over routes: it checks the account, runs the speech engine as a child process,
 * encodes its output as MP3 and keeps a review record for each item key. Route sends a request on
 * to one handler, and Item does the changing work in two phases, first making the audio without
 * the lock, then updating the record under it. Records are loaded once per language from a folded
 * file plus a journal of later changes, and each change is appended to the journal before it is
 * reported as done. One mutex guards the records in memory and the files behind them.
 */
#include "sample_backend/server/SpeechService.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/server/WavToMp3.h"

extern char** environ;

namespace velmora::sample_backend {
namespace {

namespace fs = std::filesystem;
// Records keep their members in the order they were written.
using Json = engine::json::OrderedJson;

namespace names = routes::json::tts;
using names::kApproved;
using names::kMissing;
using names::kPending;
using names::kRejected;

std::string Name(std::string_view name) { return std::string(name); }

// Guards names that become a file name or a program argument. No slash is accepted, a leading '.'
// rules out "." and "..", and a leading '-' could be read as an option.
bool IsSafeName(std::string_view name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '+' || c == '.';
    if (!ok) return false;
  }
  return name.front() != '-' && name.front() != '.';
}

// Every code other than "en" becomes "ru", so there are just two sets of records and two pairs of
// files: " EN " gives "en", "de" gives "ru".
std::string NormalLanguage(std::string_view code) {
  return engine::text::ToLower(engine::text::Trim(code)) == "en" ? "en" : "ru";
}

// A member that is absent or not a string reads as empty, so callers need one test for both.
template <typename Document>
std::string TextMember(const Document& body, std::string_view name) {
  auto found = body.find(std::string(name));
  return found != body.end() && found->is_string() ? found->template get<std::string>() : std::string();
}

// The 18 members of a stored review record, in their order.
Json NewRecord(std::string_view key, const engine::json::Json& body) {
  // The missing status does not reach the disk from here: Item sets another one before it stores
  // the record.
  return Json{{Name(names::kKey), key},
              {Name(names::kLanguage), NormalLanguage(TextMember(body, names::kLanguage))},
              {Name(names::kTextKind), TextMember(body, names::kTextKind)},
              {Name(names::kEntryKey), TextMember(body, names::kEntryKey)},
              {Name(names::kStatus), kMissing},
              {Name(names::kSourceText), TextMember(body, names::kSourceText)},
              {Name(names::kSpokenText), ""},
              {Name(names::kAudioUrl), ""},
              {Name(names::kAudioBytes), 0},
              {Name(names::kVoiceId), ""},
              {Name(names::kModelId), ""},
              {Name(names::kExtra), ""},
              {Name(names::kNote), nullptr},
              {Name(names::kCreatedAt), ""},
              {Name(names::kUpdatedAt), ""},
              {Name(names::kGenerationCount), 0},
              {Name(names::kOutputFormat), "mp3"},
              {Name(names::kReviewed), false}};
}

// The program as given when it holds a slash, else found on the PATH.
bool IsExecutable(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  // An unset PATH reads as empty, and then no program is found.
  const char* path = std::getenv("PATH");
  for (const auto& folder : engine::text::Split(path ? path : "", ':')) {
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Speech of the longest text at the engine's rate is far below this.
constexpr std::size_t kMaxWavBytes = 256 * 1024 * 1024;

// How often a run's deadline is looked at while the engine is silent.
constexpr int kPollMilliseconds = 50;

// A steady clock does not jump when the system time is set, so a deadline keeps its length.
std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Everything the program writes until it closes its output; none on an error,
// beyond the size, or when the clock passes the deadline first (then `timedOut`).
std::optional<std::string> ReadPipe(int fd, const MillisecondsClock& clock, std::int64_t deadline, bool& timedOut) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    // Looked at before every wait and read, so a program that keeps writing cannot outlast the
    // deadline either. A silent one is noticed within about one poll interval.
    if (clock() >= deadline) {
      timedOut = true;
      return std::nullopt;
    }
    pollfd entry{fd, POLLIN, 0};
    auto ready = poll(&entry, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    // A poll that ran out or was interrupted by a signal goes back to the deadline test.
    if (ready <= 0) continue;
    auto count = read(fd, buffer, sizeof buffer);
    // A read of zero bytes means that no write end of the pipe is open any more. The caller must
    // therefore have closed its own copy first.
    if (count == 0) return bytes;
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > kMaxWavBytes) return std::nullopt;
  }
}

fs::path RecordsFile(const fs::path& folder, std::string_view language) {
  return folder / ("records-" + NormalLanguage(language) + ".json");
}

fs::path JournalFile(const fs::path& folder, std::string_view language) {
  return folder / ("records-" + NormalLanguage(language) + ".jsonl");
}

}  // namespace

// The account service is held by reference and must outlive this object. An empty clock function
// is replaced here, so clock_ can be called without a test.
SpeechService::SpeechService(fs::path folder, std::string program, AccountService& accounts, OperatorLog log,
                             Limits limits, MillisecondsClock clock)
    : folder_(std::move(folder)),
      program_(std::move(program)),
      accounts_(accounts),
      log_(std::move(log)),
      limits_(limits),
      clock_(clock ? std::move(clock) : MillisecondsClock(SteadyMilliseconds)) {}

// Decides by method and path alone, so it can be asked before the body has been read.
bool SpeechService::RunsTheEngine(const RouteRequest& request) {
  return request.method == "POST" && request.path.starts_with(routes::kTtsItemPath) &&
         request.path.ends_with(routes::kTtsGenerateSuffix);
}

// Takes no lock and changes no member, so several runs may go on at once. `timedOut` is written
// only when the program was started; the caller sets it to false beforehand.
std::optional<std::string> SpeechService::Speak(std::string_view voice, std::string_view text, bool* timedOut) const {
  if (!IsSafeName(voice, 64)) return std::nullopt;
  // A new name for each run keeps parallel runs from overwriting each other's text.
  auto textFile = folder_ / ("speak-" + engine::crypto::NewGuid(engine::crypto::GuidFormat::N) + ".txt");
  if (!engine::files::WriteAtomically(textFile, text)) return std::nullopt;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    fs::remove(textFile);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe, its copy of the read end is closed, and its
  // error messages are dropped so that they do not mix with the server's own.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv takes pointers to writable characters, so each argument gets a local string that owns
  // them and lives until the spawn call has returned. No shell takes part, so nothing in them is
  // expanded.
  std::string voiceText(voice);
  std::string fileText = textFile.string();
  std::string programText = program_;
  std::string stdoutFlag = "--stdout";
  std::string voiceFlag = "-v";
  std::string fileFlag = "-f";
  std::vector<char*> argv = {programText.data(), stdoutFlag.data(), voiceFlag.data(), voiceText.data(),
                             fileFlag.data(),    fileText.data(),   nullptr};
  pid_t child = 0;
  int rc = posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without this the parent would hold a write end itself, and ReadPipe would wait for an end of
  // output that cannot come.
  close(pipeFds[1]);
  std::optional<std::string> wav;
  if (rc == 0) {
    bool late = false;
    // The limit is in seconds and the clock in milliseconds: 60 gives a deadline 60000 after now.
    // The multiplication is done in 64 bits so that a large limit does not overflow an int.
    wav = ReadPipe(pipeFds[0], clock_, clock_() + std::int64_t{limits_.seconds} * 1000, late);
    // Too late, too much or a failed read: the run ends here.
    if (!wav) kill(child, SIGKILL);
    int status = 0;
    // The child is waited for on every path once it has started, killed or not, so that it does
    // not stay behind as a zombie. A wait broken by a signal is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Output that was read to its end is still dropped when the program reports failure or died of
    // a signal.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) wav.reset();
    if (timedOut) *timedOut = late;
  }
  close(pipeFds[0]);
  std::error_code ignored;
  fs::remove(textFile, ignored);
  if (!wav || wav->size() < 44) return std::nullopt;
  return wav;
}

// No value means the path is not one of this service and the caller may try elsewhere. The account
// is checked before the path is matched, so an unknown path under the prefix gives 401 or 403
// first and 404 only to staff.
std::optional<RouteResponse> SpeechService::Route(const RouteRequest& request) {
  const auto& path = request.path;
  if (!path.starts_with("/api/tts/")) return std::nullopt;
  auto account = accounts_.Authenticate(request);
  if (!account) return RouteResponse::Error(401, "Sign-in required");
  if (!AccountService::IsStaff(*account)) return RouteResponse::Error(403, "The voice-over tool is for staff accounts");
  if (request.method == "GET" && path == routes::kTtsStatusPath) return Status();
  if (request.method == "GET" && path.starts_with(routes::kTtsRecordsPath)) return Records(request);
  if (request.method == "POST" && path.starts_with(routes::kTtsItemPath)) return Item(request);
  if (request.method == "GET" && path.starts_with(routes::kTtsAudioPath)) return Audio(request);
  if (request.method == "GET" && path.starts_with(routes::kTtsLanguageFilePath)) return LanguageFile(request);
  return RouteResponse::Error(404, "No such route");
}

RouteResponse SpeechService::Status() {
  // Six flags (reachable, configured, has voices, has models, quota left,
  // can generate now), then the default voice, the default model and the
  // engine's name.
  bool available = IsExecutable(program_);
  // Only the flags for voices, models and generating follow from finding the program; the other
  // three are fixed.
  Json status = {{Name(names::kReachable), true},      {Name(names::kConfigured), true},
                 {Name(names::kHasVoices), available}, {Name(names::kHasModels), available},
                 {Name(names::kQuotaLeft), true},      {Name(names::kCanGenerate), available},
                 {Name(names::kDefaultVoice), "en"},   {Name(names::kDefaultModel), kDefaultModel},
                 {Name(names::kEngine), "espeak-ng"}};
  return RouteResponse::Json(status.dump());
}

// The caller holds mutex_. The reference stays valid after the lock is released, since a map does
// not move its elements and none is removed, but its content may be used only under the lock.
Json& SpeechService::RecordsOf(const std::string& language) {
  auto found = records_.find(language);
  if (found != records_.end()) return found->second;
  Json records = Json::object();
  if (auto text = engine::files::ReadAllText(RecordsFile(folder_, language))) {
    auto document = Json::parse(*text, nullptr, false);
    if (!document.is_discarded() && document.is_object()) records = std::move(document);
  }
  // The changes since: each line a whole record, the last one of a key wins.
  std::size_t lines = 0;
  if (auto text = engine::files::ReadAllText(JournalFile(folder_, language))) {
    for (auto line : engine::text::Split(*text, '\n', engine::text::SplitRemoveEmpty)) {
      auto record = Json::parse(line, nullptr, false);
      if (record.is_discarded() || !record.is_object() || !record.contains(Name(names::kKey)) ||
          !record[Name(names::kKey)].is_string()) {
        continue;  // a line cut short by a crash
      }
      // Replaying lines that a fold has already taken in does no harm, because each holds a whole
      // record and not a difference. This covers a stop between writing the record file and
      // removing the journal.
      records[record[Name(names::kKey)].get<std::string>()] = record;
      // Counts lines, not keys: three changes of one record add three, as the fold limit in Store
      // needs.
      ++lines;
    }
  }
  journalLines_[language] = lines;
  return records_.emplace(language, std::move(records)).first->second;
}

// The caller holds mutex_ and has already put the record into the language's records, since a fold
// writes those and then removes the journal.
bool SpeechService::Store(const std::string& language, const Json& record, std::string& error) {
  // The line first: whatever happens to the fold below, the lines hold
  // every change, the last one of a key being the newest.
  if (!engine::files::AppendText(JournalFile(folder_, language), record.dump() + "\n", &error)) return false;
  auto& lines = journalLines_[language];
  ++lines;
  const auto& records = RecordsOf(language);
  // The limit grows with the records, so the cost of rewriting the whole file is spread over many
  // changes. With 300 records it is 1000 and the 1001st line folds; with 2000 records it is 4000.
  if (lines > std::max<std::size_t>(1000, 2 * records.size())) {
    // Fold the changes into the record file, then start the lines afresh (a
    // failed fold keeps them).
    std::string foldError;
    if (engine::files::WriteAtomically(RecordsFile(folder_, language), records.dump(2), &foldError)) {
      std::error_code ignored;
      fs::remove(JournalFile(folder_, language), ignored);
      lines = 0;
    } else {
      // Only logged, and the change still counts as stored, because its line is already in the
      // journal. The count stays above the limit, so the next change tries the fold again.
      log_("The speech records of " + language + " were not folded: " + foldError);
    }
  }
  return true;
}

RouteResponse SpeechService::Records(const RouteRequest& request) {
  auto language = NormalLanguage(
      engine::url::Unescape(std::string_view(request.path).substr(routes::kTtsRecordsPath.size())));
  auto filter = engine::text::ToLower(request.QueryValue(routes::kTtsFilterKey).value_or(""));
  std::lock_guard lock(mutex_);
  const auto& records = RecordsOf(language);
  Json list = Json::array();
  for (const auto& [key, record] : records.items()) {
    // The filter matches anywhere in the key, whatever the case; an empty one lists every record.
    if (!filter.empty() && engine::text::ToLower(key).find(filter) == std::string::npos) continue;
    list.push_back(record);
  }
  Json reply = {{Name(names::kCount), list.size()}, {Name(names::kRecords), list}};
  return RouteResponse::Json(reply.dump());
}

// The first phase checks the request and, for the generate action, makes the audio; the second
// changes the record and stores it. A failure in the first leaves the records as they were.
RouteResponse SpeechService::Item(const RouteRequest& request) {
  auto rest = std::string_view(request.path).substr(routes::kTtsItemPath.size());
  // The last slash separates key and action, so a key may hold slashes itself: "cards/12/approve"
  // is key "cards/12" and action "approve". The key is unescaped only after the split, so an
  // escaped slash in it is not taken for the separator.
  auto slash = rest.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return RouteResponse::Error(404, "No such route");
  auto key = engine::url::Unescape(rest.substr(0, slash), false);
  auto action = rest.substr(slash + 1);
  auto body = engine::json::TryParse(request.body);
  if (!body || !body->is_object()) return RouteResponse::Error(400, "The body is not a JSON object");
  if (key.empty() || key.size() > 256) return RouteResponse::Error(400, "The item key is not valid");
  auto language = NormalLanguage(TextMember(*body, names::kLanguage));
  // A record keeps its source text: no longer than a text that is spoken.
  if (TextMember(*body, names::kSourceText).size() > kMaxTextLength) {
    return RouteResponse::Error(413, "The source text is too long");
  }
  {
    // An early look, so that the engine is not run for a record that could not be kept. The block
    // ends the lock before the run, which may take as long as the time limit and would hold up
    // every other request for records.
    std::lock_guard lock(mutex_);
    auto& records = RecordsOf(language);
    if (!records.contains(key) && records.size() >= static_cast<std::size_t>(limits_.maxRecords)) {
      return RouteResponse::Error(507, "The language has as many review records as it may keep");
    }
  }

  std::string audioName;
  std::size_t audioBytes = 0;
  std::string spoken;
  std::string voice;
  // The action was cut off after its slash, so the suffix is compared without its first character.
  if (action == routes::kTtsGenerateSuffix.substr(1)) {
    spoken = TextMember(*body, names::kText);
    if (engine::text::IsBlank(spoken)) return RouteResponse::Error(400, "The text is required");
    if (spoken.size() > kMaxTextLength) return RouteResponse::Error(413, "The text is too long");
    voice = engine::text::Trim(TextMember(*body, names::kVoice));
    if (voice.empty()) voice = language;
    if (!IsSafeName(voice, 64)) return RouteResponse::Error(400, "The voice is not a voice name");
    bool timedOut = false;
    auto wav = Speak(voice, spoken, &timedOut);
    // Tested before the missing audio, since a run that was too slow returns none as well and
    // would be reported as 502.
    if (timedOut) return RouteResponse::Error(504, "The speech engine took too long");
    if (!wav) return RouteResponse::Error(502, "The speech engine failed for voice " + voice);
    auto mp3 = WavToMp3(*wav);
    if (!mp3) return RouteResponse::Error(502, "The speech could not be encoded");
    audioBytes = mp3->size();
    // The same key, voice and text give the same file name, so a repeat replaces its own file,
    // while a changed text gets a new one. The 32 digits and the ending make 36 characters, within
    // the 64 that Audio accepts.
    audioName = engine::crypto::Sha256Hex(key + "\n" + voice + "\n" + spoken).substr(0, 32) + ".mp3";
    std::string error;
    // Written before the record is changed, so a stored record does not name audio that failed to
    // be written.
    if (!engine::files::WriteAtomically(folder_ / "audio" / audioName, *mp3, &error)) {
      return RouteResponse::Error(500, "The speech was not stored: " + error);
    }
  } else if (action != routes::kTtsApproveAction && action != routes::kTtsRejectAction &&
             action != routes::kTtsResetAction) {
    return RouteResponse::Error(404, "No such action");
  }

  std::lock_guard lock(mutex_);
  auto& records = RecordsOf(language);
  // Tested again because the lock was free in between, and other requests may have added keys
  // meanwhile.
  if (!records.contains(key) && records.size() >= static_cast<std::size_t>(limits_.maxRecords)) {
    return RouteResponse::Error(507, "The language has as many review records as it may keep");
  }
  // A copy for undoing the change if it cannot be stored; no value means the key is new.
  const auto before = records.contains(key) ? std::optional<Json>(records[key]) : std::nullopt;
  if (!records.contains(key)) records[key] = NewRecord(key, *body);
  auto& record = records[key];
  // Only the generate action sets an audio name, so this tells a new recording from a review
  // decision.
  if (!audioName.empty()) {
    record[Name(names::kStatus)] = kPending;
    record[Name(names::kSpokenText)] = spoken;
    record[Name(names::kAudioUrl)] = std::string(routes::kTtsAudioPath) + audioName;
    record[Name(names::kAudioBytes)] = audioBytes;
    record[Name(names::kVoiceId)] = voice;
    auto model = engine::text::Trim(TextMember(*body, names::kModel));
    record[Name(names::kModelId)] = model.empty() ? std::string(kDefaultModel) : model;
    // A record without a count is taken as 0, so its first recording makes it 1.
    record[Name(names::kGenerationCount)] = record.value(Name(names::kGenerationCount), 0) + 1;
  } else {
    record[Name(names::kStatus)] = action == routes::kTtsApproveAction  ? kApproved
                                   : action == routes::kTtsRejectAction ? kRejected
                                                                        : kPending;
    // Approving and rejecting both count as reviewed; a reset puts the record back to pending and
    // not reviewed.
    record[Name(names::kReviewed)] = action != routes::kTtsResetAction;
    // A body without a note keeps the old one, while a note of null replaces it.
    if (body->contains(Name(names::kNote))) record[Name(names::kNote)] = Json((*body)[Name(names::kNote)]);
  }
  std::string error;
  if (!Store(language, record, error)) {
    // Memory stays as the disk has it.
    if (before) {
      records[key] = *before;
    } else {
      // Removing the new key also gives back its place under the record limit.
      records.erase(key);
    }
    return RouteResponse::Error(500, "The record was not stored: " + error);
  }
  Json reply = {{Name(names::kRecord), record}};
  return RouteResponse::Json(reply.dump());
}

// The name is used as it stands in the path, without unescaping, so one with a '%' is refused with
// 400.
RouteResponse SpeechService::Audio(const RouteRequest& request) {
  auto name = std::string_view(request.path).substr(routes::kTtsAudioPath.size());
  if (!IsSafeName(name, 64)) return RouteResponse::Error(400, "The audio name is not valid");
  auto bytes = engine::files::ReadAllText(folder_ / "audio" / std::string(name));
  if (!bytes) return RouteResponse::Error(404, "No such audio");
  return {200, std::move(*bytes), "audio/mpeg", {}};
}

RouteResponse SpeechService::LanguageFile(const RouteRequest& request) {
  auto language = NormalLanguage(
      engine::url::Unescape(std::string_view(request.path).substr(routes::kTtsLanguageFilePath.size())));
  std::lock_guard lock(mutex_);
  // Written from memory and not read from the record file, so it also holds the changes that are
  // still only in the journal.
  return RouteResponse::Json(RecordsOf(language).dump(2));
}

}  // namespace velmora::sample_backend
