#pragma once

#include <string>

namespace velmora {

// What the configuration says of an update for the running version: whether
// one is due, its title and text in the user's language, whether it is
// mandatory (the running version is no longer supported) and the link that
// leads to it (blank: none).
struct UpdateCheckResult {
  bool UpdateDue = false;
  std::string Title;
  std::string Text;
  bool Mandatory = false;
  std::string Link;
};

}  // namespace velmora
