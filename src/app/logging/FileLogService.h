#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/core/Debug.h"

namespace velmora {

// The application's logger: every line goes to the engine console at its
// level, and is appended with a time stamp to the log file in the persistent
// data folder when file logging is on or the line is an error or critical.
// While file logging is on, the engine's own console messages are appended
// too (errors, assertions and exceptions with their stack trace). Every line
// passes LogRedaction first: the file travels in support reports.
//
// The log file is deleted once per installation and again when its reset
// date is 7 days old; before each append a file of 1 MiB or more is cut to
// its last 512 KiB behind a header line.
//
// All state is process-wide, so every instance (also one a service creates
// for itself) shares the switch and the single engine hook. File problems
// are reported on the engine console, marked so that the hook does not feed
// them back into the file; they never reach the caller.
class FileLogService : public ILogService {
 public:
  static constexpr std::string_view kLogFileName = "velmora.log";
  // Kept while at most this long; a longer file is cut before the next append.
  static constexpr std::uintmax_t kMaxLogFileBytes = 1048575;
  static constexpr std::uintmax_t kTrimmedLogFileBytes = 524288;
  static constexpr double kResetAfterDays = 7.0;
  // Preferences: the once-per-installation marker (2 = done) and the date of
  // the last reset (local time, "2026-01-31T09:15:00.000").
  static constexpr std::string_view kResetMarkerKey = "log.resetMarker";
  static constexpr int kResetMarkerDone = 2;
  static constexpr std::string_view kResetDateKey = "log.resetDate";
  // Carried by every line the logger writes and by its own failure reports.
  static constexpr std::string_view kTag = "[velmora]";

  // Registers the engine log hook and configures stack traces (once per process).
  FileLogService();

  void Write(std::string_view message, std::string_view levelWord, const LogCaller& caller) noexcept override;

  // Switches the full file log (and the capture of engine messages) on or off;
  // on prepares the log file.
  static void SetFileLoggingEnabled(bool on);
  static bool IsFileLoggingEnabled();
  static std::filesystem::path GetLogFilePath();
  static bool IsDebugBuildOrDevice();

  // Applies the once-per-installation and weekly resets and creates the log
  // file when it is missing.
  static void PrepareLogFile();
  // Subscribes the log file's handler to the engine console once per process.
  static void RegisterEngineLogHook();
  // Release builds record no stack trace for plain engine messages.
  static void ConfigureStackTraces();

  // "C:\src\app\Foo.cpp" gives "Foo"; a path ending in a separator is used
  // whole; a missing path gives a placeholder.
  static std::string ShortenCallerPath(std::string_view path);
  static std::string FormatLine(LogSeverity severity, std::string_view message, const LogCaller& caller);

  // The reset date's text form and its reading (nullopt when unreadable).
  static std::string FormatResetDate(std::chrono::system_clock::time_point localTime);
  static std::optional<std::chrono::system_clock::time_point> ParseResetDate(std::string_view text);

  // Back to the state of a fresh process, with the hook removed (tests).
  static void ResetProcessState();

 private:
  static void ResetLogOnce();
  static void ResetLogWeekly();
  static void DeleteLogFile();
  static void StoreResetDate();
  static void AppendToLogFile(std::string_view text);
  static void TrimLogFile();
  static void OnEngineLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type);
};

}  // namespace velmora
