#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace velmora {

// The identity block of a support report. For a device without a known
// user: the device identifier, a fixed word, the none word, the platform's
// name and the collection time; for a signed-in user the first three are the
// user id, the e-mail and the display name.
struct DeviceInfoRecord {
  std::string Id;
  std::string Text2;
  std::string Text3;
  std::string Text4;
  std::optional<std::chrono::system_clock::time_point> Time;
};

}  // namespace velmora
