#pragma once

#include <string>

namespace velmora {

// Opens one catalogue item through the loading screen: alone as the first
// argument of LoadingScreenView, it makes the item opener resolve the entry
// in the catalogue, load its structures and open the lesson screen.
struct ItemOpenRequest {
  std::string ItemId;
};

}  // namespace velmora
