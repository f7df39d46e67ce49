#pragma once

#include <string_view>

namespace velmora::sections {

// Which addresses from the remote configuration the screens may follow.
class RemoteLinks {
 public:
  // An absolute http or https address with a host.
  static bool IsWebAddress(std::string_view address);
};

}  // namespace velmora::sections
