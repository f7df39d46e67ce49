/*
 * Turns level words into severities and severities back into upper-case names. An alias does not
 * survive the round trip: " warn " is trimmed and upper-cased to "WARN", parses to Warning and is
 * then named "WARNING".
 */
#include "app/logging/LogSeverity.h"

#include "engine/core/Text.h"

namespace velmora {

LogSeverity ParseLevelWord(std::string_view levelWord) {
  if (engine::text::IsBlank(levelWord)) return LogSeverity::Info;
  std::string word = engine::text::ToUpper(engine::text::TrimView(levelWord));
  if (word == LevelWords::Debug) return LogSeverity::Debug;
  if (word == LevelWords::Warning || word == LevelWords::WarningAlias) return LogSeverity::Warning;
  if (word == LevelWords::Error) return LogSeverity::Error;
  if (word == LevelWords::Critical || word == LevelWords::CriticalAlias) return LogSeverity::Critical;
  return LogSeverity::Info;
}

std::string SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Debug: return "DEBUG";
    case LogSeverity::Info: return "INFO";
    case LogSeverity::Warning: return "WARNING";
    case LogSeverity::Error: return "ERROR";
    case LogSeverity::Critical: return "CRITICAL";
  }
  // Reached only by a value outside the enumerators, such as 7 cast to LogSeverity.
  return "INFO";
}

}  // namespace velmora
