#pragma once

#include <string>
#include <string_view>

// Device and build facts that requests to the backend and analytics carry.
namespace velmora::device {

inline constexpr std::string_view kStoreName = "desktop";
inline constexpr std::string_view kSecondStoreName = "webstore";

// The engine's device identifier (a hash of the machine id, never the raw id).
std::string GetDeviceId();
// The application version number as invariant text ("1", "2.15").
std::string GetVersionText();
std::string GetStoreName();
// Blank gives the store name; the second store name in any case, with blanks
// round it, gives that name exactly; anything else gives the store name.
std::string NormalizeStoreName(std::string_view storeName);
// The two-letter region code of the current culture ("RU" for ru_RU.UTF-8).
// Throws std::invalid_argument when the culture names no region (the
// invariant "C" culture, or a neutral one such as "ru").
std::string GetRegionName();

}  // namespace velmora::device
