/*
 * Formats clock times as UTC text, with Iso passing one fixed format to Format.
 */
#include "telemetry/UtcText.h"

#include <ctime>

namespace velmora::utc_text {

std::string Format(std::chrono::system_clock::time_point time, const char* format) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[128];
  // A text that does not fit the buffer gives length 0, and so an empty string.
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &parts);
  return std::string(buffer, length);
}

std::string Iso(std::chrono::system_clock::time_point time) { return Format(time, "%Y-%m-%dT%H:%M:%SZ"); }

}  // namespace velmora::utc_text
