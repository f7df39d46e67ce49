#pragma once

#include <chrono>
#include <string>

// UTC date-time texts of the analytics log and the support reports.
namespace velmora::utc_text {

// strftime fields of the time in UTC ("%Y-%m-%dT%H:%M:%SZ").
std::string Format(std::chrono::system_clock::time_point time, const char* format);
// ISO 8601 with seconds: "2026-01-01T09:00:00Z".
std::string Iso(std::chrono::system_clock::time_point time);

}  // namespace velmora::utc_text
