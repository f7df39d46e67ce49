#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class LogSeverity { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

// The words that name a level in ILogService::Log. The level operations pass
// the first word of each level; the aliases are accepted too.
struct LevelWords {
  static constexpr std::string_view Debug = "DEBUG";
  static constexpr std::string_view Info = "INFO";
  static constexpr std::string_view Warning = "WARNING";
  static constexpr std::string_view WarningAlias = "WARN";
  static constexpr std::string_view Error = "ERROR";
  static constexpr std::string_view Critical = "CRITICAL";
  static constexpr std::string_view CriticalAlias = "FATAL";
};

// A blank word is Info; otherwise the trimmed, upper-cased word is compared
// exactly, and any word that names no other level is Info.
LogSeverity ParseLevelWord(std::string_view levelWord);

// The severity's name in upper case ("WARNING").
std::string SeverityName(LogSeverity severity);

}  // namespace velmora
