#pragma once

#include <source_location>
#include <string_view>

#include "app/logging/LogCaller.h"
#include "app/logging/LogSeverity.h"

namespace velmora {

// The application's logger. Every call names its caller: the default
// std::source_location argument fills in the member, file and line of the
// call site, so a call reads
//
//   log_->Info("Settings loaded");
//   log_->Log("Route " + route, LevelWords::Info);
//
// Logging never throws towards the caller. Implementations override Write;
// the level operations pass their own level word to it.
class ILogService {
 public:
  virtual ~ILogService() = default;

  // Writes one line at the severity the level word names (see ParseLevelWord).
  virtual void Write(std::string_view message, std::string_view levelWord, const LogCaller& caller) noexcept = 0;

  void Log(std::string_view message, std::string_view levelWord,
           std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, levelWord, location);
  }
  void Debug(std::string_view message, std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, LevelWords::Debug, location);
  }
  void Info(std::string_view message, std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, LevelWords::Info, location);
  }
  void Warning(std::string_view message, std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, LevelWords::Warning, location);
  }
  void Error(std::string_view message, std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, LevelWords::Error, location);
  }
  void Critical(std::string_view message, std::source_location location = std::source_location::current()) noexcept {
    WriteFrom(message, LevelWords::Critical, location);
  }

 private:
  void WriteFrom(std::string_view message, std::string_view levelWord, const std::source_location& location) noexcept {
    Write(message, levelWord, LogCaller::From(location));
  }
};

}  // namespace velmora
