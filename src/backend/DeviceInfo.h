#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The device a signed-in user registers (IBackendApi::RegisterDeviceAsync).
struct DeviceInfo {
  // The identifier sent when the engine reports none.
  static constexpr std::string_view kUnknownDeviceId = "unknown-device";

  // The current culture's language ("ru" for ru_RU.UTF-8, "en" for the
  // invariant culture), the engine's device identifier, the build's store
  // name and its version.
  static DeviceInfo Current();

  std::string LanguageCode;
  std::string DeviceId;
  std::string Platform;
  std::string Version;
  bool operator==(const DeviceInfo&) const = default;
};

}  // namespace velmora
