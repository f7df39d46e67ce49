#pragma once

#include <memory>
#include <string_view>

#include "app/logging/ILogService.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora::sections {

// Opening screens of other subsystems by their registered names.
class ScreenRoutes {
 public:
  static constexpr std::string_view Home = "HomeScreenView";
  static constexpr std::string_view Registration = "RegistrationView";
  static constexpr std::string_view Profile = "ProfileView";
  static constexpr std::string_view Loading = "LoadingScreenView";

  // Clears the history and opens the screen pair registered under the name;
  // the home screen when there is none (a warning), nothing when neither is.
  static void ResetAndOpenByName(INavigationService& navigation, const ScreenRegistry* registry,
                                 std::string_view name, ILogService& log);
};

}  // namespace velmora::sections
