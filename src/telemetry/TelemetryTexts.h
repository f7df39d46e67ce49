#pragma once

#include <string_view>

namespace velmora {

// The string table of the telemetry screens
// (assets/localization/dictionaries/Telemetry/<code>.json).
struct TelemetryTexts {
  static constexpr std::string_view kTable = "Telemetry";
};

}  // namespace velmora
