/*
 * Turns a log call into one redacted line for the engine console and, when file logging is on or
 * the severity is at least Error, for the log file too. While file logging is on, a hook also
 * copies engine messages from elsewhere into the file. File work runs in a fixed order:
 * PrepareLogFile resets an outdated log and creates a missing one, then AppendToLogFile trims an
 * oversized one and adds the entry. Switches and the hook token are shared by the whole process,
 * while a per-thread counter keeps the hook from copying the logger's own output.
 */
#include "app/logging/FileLogService.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/logging/LogRedaction.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Files.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace velmora {

namespace {

constexpr std::string_view kMissingCallerPath = "<unknown>";
constexpr std::string_view kEngineLinePrefix = "[engine] ";
constexpr std::string_view kSeparator = ": ";

// Process-wide state shared by every instance.
struct LoggerState {
  // Says that the one-time reset was looked at in this process, whether or not it deleted
  // anything.
  bool resetDone = false;
  bool fileLogging = false;
  bool hookRegistered = false;
  bool stackTracesConfigured = false;
  engine::EventToken hook;
};

LoggerState& State() {
  static LoggerState state;
  return state;
}

// Set while the logger itself writes to the console or works on its file, so
// that the engine hook does not append what the logger is doing a second time
// (its own lines, or a preferences error raised by its reset).
thread_local int insideLogger = 0;

// A count rather than a flag, so that leaving an inner scope does not reopen the hook while an
// outer one still runs. The destructor also restores it when an exception passes through.
struct InsideLogger {
  InsideLogger() { ++insideLogger; }
  ~InsideLogger() { --insideLogger; }
  InsideLogger(const InsideLogger&) = delete;
  InsideLogger& operator=(const InsideLogger&) = delete;
};

// The logger's own failure reports carry the tag, so that the hook skips them.
void ReportWarning(std::string_view what, std::string_view detail) {
  engine::Debug::LogWarning(std::string(FileLogService::kTag) + " " + std::string(what) + ": " + std::string(detail));
}

void ReportError(std::string_view what, std::string_view detail) {
  engine::Debug::LogError(std::string(FileLogService::kTag) + " " + std::string(what) + ": " + std::string(detail));
}

std::string CurrentExceptionText() { return engine::Debug::DescribeException(std::current_exception()); }

// Without a current engine runtime the file steps are skipped and lines reach the console only.
bool HasFileSystem() { return engine::Runtime::HasCurrent(); }

std::chrono::system_clock::time_point LocalNow() { return engine::Time::LocalNow(); }

// "2026-01-31 09:15:00.250" from a time point whose fields read as local time.
std::string FormatTimestamp(std::chrono::system_clock::time_point localTime, char dateTimeSeparator) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the time of day from being negative for dates before
  // 1970.
  auto day = floor<days>(localTime);
  year_month_day date{day};
  hh_mm_ss<milliseconds> time{floor<milliseconds>(localTime - day)};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u%c%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), dateTimeSeparator,
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return buffer;
}

LogSeverity SeverityOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Assert: return LogSeverity::Error;
    case engine::LogType::Warning: return LogSeverity::Warning;
    case engine::LogType::Exception: return LogSeverity::Critical;
    case engine::LogType::Log: return LogSeverity::Info;
  }
  return LogSeverity::Info;
}

void WriteToConsole(LogSeverity severity, const std::string& line) {
  switch (severity) {
    case LogSeverity::Warning: engine::Debug::LogWarning(line); break;
    case LogSeverity::Error:
    case LogSeverity::Critical: engine::Debug::LogError(line); break;
    default: engine::Debug::Log(line); break;
  }
}

}  // namespace

// Both steps act once per process, so further instances change nothing.
FileLogService::FileLogService() {
  RegisterEngineLogHook();
  ConfigureStackTraces();
}

void FileLogService::Write(std::string_view message, std::string_view levelWord, const LogCaller& caller) noexcept {
  try {
    // Has to cover the console write at the end as well, since that write raises the engine event
    // the hook listens to.
    InsideLogger guard;
    LogSeverity severity = ParseLevelWord(levelWord);
    // Lines are stored and sent on (support reports, analytics): no query
    // strings, answer bodies, addresses or tokens in them.
    std::string line = FormatLine(severity, LogRedaction::Redact(message), caller);
    // Errors and critical lines reach the file even while file logging is switched off.
    if (State().fileLogging || severity >= LogSeverity::Error) {
      if (engine::MainThreadDispatcher::IsMainThread()) {
        PrepareLogFile();
        AppendToLogFile(line);
      } else {
        // The preferences and the file belong to the main thread.
        engine::MainThreadDispatcher::EnqueueOnMainThread([line] {
          // The counter belongs to the thread and the caller's guard does not reach this queued
          // work, so it needs its own. The entry's time in the file is the moment this runs, not
          // the moment of the log call.
          InsideLogger inside;
          PrepareLogFile();
          AppendToLogFile(line);
        });
      }
    }
    WriteToConsole(severity, line);
  } catch (...) {
    // Reporting can throw too, and an exception leaving a noexcept function would end the process.
    try {
      ReportError("A log line could not be written", CurrentExceptionText());
    } catch (...) {
    }
  }
}

std::string FileLogService::FormatLine(LogSeverity severity, std::string_view message, const LogCaller& caller) {
  std::string line;
  line.reserve(message.size() + caller.member.size() + 48);
  line += '[';
  line += SeverityName(severity);
  line += "] ";
  line += message;
  line += " (";
  line += ShortenCallerPath(caller.file);
  line += '.';
  line += caller.member;
  line += ':';
  line += std::to_string(caller.line);
  line += ") ";
  line += kTag;
  return line;
}

std::string FileLogService::ShortenCallerPath(std::string_view path) {
  try {
    if (path.empty()) return std::string(kMissingCallerPath);
    std::size_t separator = path.find_last_of("\\/");
    // A path that ends in a separator has no file name after it and is kept whole.
    std::string_view name =
        separator == std::string_view::npos || separator == path.size() - 1 ? path : path.substr(separator + 1);
    // The start is above 0 only for a path kept whole. It limits the search for an extension to
    // the last segment: "a.b/" stays as it is, and so does ".profile", whose dot is its first
    // character.
    std::size_t nameStart = name.find_last_of("\\/");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > nameStart) name = name.substr(0, dot);
    return std::string(name);
  } catch (...) {
    return {};
  }
}

// Switching on prepares the file at once instead of waiting for the first line; switching off
// leaves the file in place.
void FileLogService::SetFileLoggingEnabled(bool on) {
  RegisterEngineLogHook();
  ConfigureStackTraces();
  State().fileLogging = on;
  if (on) {
    InsideLogger guard;
    PrepareLogFile();
  }
}

bool FileLogService::IsFileLoggingEnabled() { return State().fileLogging; }

std::filesystem::path FileLogService::GetLogFilePath() {
  return engine::Application::PersistentDataPath() / kLogFileName;
}

bool FileLogService::IsDebugBuildOrDevice() { return engine::Application::IsDebugBuild(); }

void FileLogService::RegisterEngineLogHook() {
  auto& state = State();
  // A second registration would put engine messages into the file twice.
  if (state.hookRegistered) return;
  state.hookRegistered = true;
  state.hook = engine::Debug::LogMessageReceived().Add(&FileLogService::OnEngineLogMessage);
}

void FileLogService::ConfigureStackTraces() {
  auto& state = State();
  if (state.stackTracesConfigured) return;
  state.stackTracesConfigured = true;
  if (!engine::Application::IsDebugBuild()) engine::Debug::SetStackTraceForPlainMessages(false);
}

void FileLogService::ResetProcessState() {
  auto& state = State();
  // The hook must come off first, because the next line discards the token needed to remove it.
  if (state.hookRegistered) engine::Debug::LogMessageReceived().Remove(state.hook);
  state = LoggerState{};
}

// Runs before lines are appended. The resets come before the existence check, so a file they
// delete is created again here.
void FileLogService::PrepareLogFile() {
  if (!HasFileSystem()) return;
  try {
    ResetLogOnce();
    ResetLogWeekly();
    auto path = GetLogFilePath();
    std::error_code ec;
    // Appending empty text creates the file without touching the content of one that appeared in
    // the meantime.
    if (!std::filesystem::exists(path, ec)) {
      std::string error;
      if (!engine::files::AppendText(path, "", &error)) ReportError("The log file could not be created", error);
    }
  } catch (...) {
    ReportError("The log file could not be prepared", CurrentExceptionText());
  }
}

// Two markers work together: the process flag saves reading the preferences again, and the stored
// marker keeps later runs from repeating the reset.
void FileLogService::ResetLogOnce() {
  auto& state = State();
  if (state.resetDone) return;
  // Set before the work, so a failure halfway is not tried again for every line.
  state.resetDone = true;
  if (engine::PlayerPrefs::GetInt(kResetMarkerKey, 0) == kResetMarkerDone) return;
  DeleteLogFile();
  engine::PlayerPrefs::SetInt(kResetMarkerKey, kResetMarkerDone);
  // This also saves the marker set just above, and the fresh date keeps the weekly check that
  // follows from resetting again.
  StoreResetDate();
}

// A missing or unreadable date counts as due, so the file is deleted and a new date stored.
void FileLogService::ResetLogWeekly() {
  auto stored = ParseResetDate(engine::PlayerPrefs::GetString(kResetDateKey));
  if (stored) {
    // The age is in fractional days: 6 days and 12 hours give 6.5. Both times are local, so they
    // can be subtracted directly.
    std::chrono::duration<double, std::ratio<86400>> age = LocalNow() - *stored;
    if (age.count() < kResetAfterDays) return;
  }
  DeleteLogFile();
  StoreResetDate();
}

void FileLogService::DeleteLogFile() {
  std::error_code ec;
  auto path = GetLogFilePath();
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::remove(path, ec);
    if (ec) ReportWarning("The log file could not be deleted", ec.message());
  }
}

void FileLogService::StoreResetDate() {
  engine::PlayerPrefs::SetString(kResetDateKey, FormatResetDate(LocalNow()));
  if (!engine::PlayerPrefs::Save()) ReportWarning("The log reset date could not be stored", "saving the preferences failed");
}

// ParseResetDate expects this exact layout. With a blank in place of the T, stored dates would not
// parse and the log would be reset at each preparation.
std::string FileLogService::FormatResetDate(std::chrono::system_clock::time_point localTime) {
  return FormatTimestamp(localTime, 'T');
}

std::optional<std::chrono::system_clock::time_point> FileLogService::ParseResetDate(std::string_view text) {
  using namespace std::chrono;
  std::string value = engine::text::Trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, consumed = 0;
  // The %n count is not among the seven converted fields. Comparing it with the length refuses
  // trailing text: "2026-01-31T09:15:00.250" is 23 characters and passes, while the same text with
  // a final Z has 24 and fails.
  if (std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &y, &mo, &d, &h, &mi, &s, &ms, &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != value.size()) {
    return std::nullopt;
  }
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The calendar check refuses dates such as 30 February. The tests below zero are needed because
  // %2d and %3d also accept a minus sign.
  if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0 || ms < 0) return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

void FileLogService::AppendToLogFile(std::string_view text) {
  if (!HasFileSystem()) return;
  try {
    // Trimming comes before the append, so the file can exceed the limit by the latest entry until
    // the next one is written.
    TrimLogFile();
    // The time is added here so that the logger's lines and the copied engine messages get it
    // alike.
    std::string entry = FormatTimestamp(LocalNow(), ' ');
    entry += ' ';
    entry += text;
    entry += '\n';
    std::string error;
    if (!engine::files::AppendText(GetLogFilePath(), entry, &error)) {
      ReportError("A line could not be appended to the log file", error);
    }
  } catch (...) {
    ReportError("A line could not be appended to the log file", CurrentExceptionText());
  }
}

void FileLogService::TrimLogFile() {
  try {
    auto path = GetLogFilePath();
    std::error_code ec;
    // A file that does not exist yet needs no trimming.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec || length <= kMaxLogFileBytes) return;
    // Capping at the length keeps the unsigned subtraction below from wrapping round.
    std::uintmax_t keep = std::min(kTrimmedLogFileBytes, length);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      ReportWarning("The log file could not be trimmed", "it cannot be read");
      return;
    }
    in.seekg(static_cast<std::streamoff>(length - keep));
    std::string kept(static_cast<std::size_t>(keep), '\0');
    std::size_t filled = 0;
    // Reads until the buffer is full or nothing more arrives; the resize then drops the zero bytes
    // that were not filled.
    while (filled < kept.size()) {
      in.read(kept.data() + filled, static_cast<std::streamsize>(kept.size() - filled));
      auto got = in.gcount();
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    kept.resize(filled);
    // Closed before the rewrite, since Windows can refuse to replace a file that is still open.
    in.close();
    // The cut is made by bytes and may fall inside a multi-byte character.
    kept = engine::text::SanitizeUtf8(kept);
    std::size_t firstBreak = kept.find('\n');
    // The first kept line is usually a fragment: "ment\nnext\n" becomes "next\n". When there is no
    // break, or the first one is the last character, the text stays, as dropping it would leave
    // nothing.
    if (firstBreak != std::string::npos && firstBreak != kept.size() - 1) kept.erase(0, firstBreak + 1);
    std::string content = FormatTimestamp(LocalNow(), ' ');
    content += ' ';
    content += kTag;
    content += " The log file was cut to its last ";
    content += std::to_string(kTrimmedLogFileBytes);
    content += " bytes.\n";
    content += kept;
    std::string error;
    if (!engine::files::WriteAtomically(path, content, &error)) ReportWarning("The log file could not be trimmed", error);
  } catch (...) {
    ReportWarning("The log file could not be trimmed", CurrentExceptionText());
  }
}

void FileLogService::OnEngineLogMessage(const std::string& message, const std::string& stackTrace,
                                        engine::LogType type) {
  // Unlike Write, the hook copies nothing while file logging is off, not even errors.
  if (!State().fileLogging || insideLogger > 0) return;
  // The tag test also covers the logger's lines when they arrive on a thread whose counter is
  // zero.
  if (engine::text::IsBlank(message) || message.find(kTag) != std::string::npos) return;
  InsideLogger guard;
  try {
    LogSeverity severity = SeverityOf(type);
    PrepareLogFile();
    std::string text(kEngineLinePrefix);
    text += SeverityName(severity);
    text += kSeparator;
    text += message;
    bool tracedType =
        type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
    if (tracedType && !engine::text::IsBlank(stackTrace)) {
      text += '\n';
      // Trailing line breaks go, because AppendToLogFile ends the entry with its own.
      text += engine::text::TrimEndView(stackTrace);
    }
    // Redaction runs over the finished text, so it covers the stack trace as well as the message.
    AppendToLogFile(LogRedaction::Redact(text));
  } catch (...) {
    ReportError("An engine message could not be logged", CurrentExceptionText());
  }
}

}  // namespace velmora
