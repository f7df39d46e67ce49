#pragma once

#include <string_view>

#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The screen pairs of the home subsystem for the application's screen
// list: the home screen, the start-up banner and the loading screen driven
// by the item opener. Added ahead of the shell's loading screen, whose
// stand-in presenter they replace (the first registration of a view wins).
class HomeScreens {
 public:
  static constexpr std::string_view HomeLayout = "HomeScreenView";
  static constexpr std::string_view BannerLayout = "BannerView";

  static void AddScreens(ScreenRegistry& registry);
};

}  // namespace velmora
