#pragma once

#include <string>

namespace velmora {

// The remote configuration request the host's configuration fetch builds;
// blank values are filled by the client with the build's own.
struct ConfigRequest {
  std::string LanguageCode;
  std::string Platform;
  std::string AppVersion;
  std::string DeviceId;
};

}  // namespace velmora
