#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace velmora {

// The identity block of a support report: an identifier, the kind word
// (device or account), the none word, the platform's name and the collection
// time. For a device without a known user the identifier is the device's;
// for a signed-in user it is the account id. A report never carries the
// user's e-mail address or name: the backend knows its accounts by id.
struct DeviceInfoRecord {
  std::string Id;
  std::string Text2;
  std::string Text3;
  std::string Text4;
  std::optional<std::chrono::system_clock::time_point> Time;
};

}  // namespace velmora
