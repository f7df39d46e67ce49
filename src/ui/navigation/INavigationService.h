#pragma once

#include <any>
#include <string_view>
#include <vector>

namespace velmora {

// Names of screens other subsystems open by name.
struct ScreenNames {
  static constexpr std::string_view kLoadingScreenView = "LoadingScreenView";
};

// What a screen is opened with: positional arguments, an empty std::any
// for a position left empty.
using NavigationArguments = std::vector<std::any>;

// Opens screens and goes back through the screen history. The operations the
// anatomy scene model calls; the UI shell owns the service.
class INavigationService {
 public:
  virtual ~INavigationService() = default;

  // Opens the screen whose view has this type name ("LoadingScreenView").
  virtual void OpenByName(std::string_view viewName, NavigationArguments arguments = {}) = 0;
};

}  // namespace velmora
