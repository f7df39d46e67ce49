/*
 * Opens a screen on a cleared history when the registry yields its view type; a null registry or
 * an entry without one leads to opening by name.
 */
#include "account/AccountScreens.h"

namespace velmora {

void AccountScreens::ResetAndOpen(INavigationService& navigation, const ScreenRegistry* registry,
                                  std::string_view name, ScreenArgs args) {
  if (registry) {
    if (auto found = registry->FindByName(name); found && found->ViewType()) {
      navigation.ResetAndOpenScreen(*found->ViewType(), std::move(args));
      return;
    }
  }
  navigation.OpenByName(name, std::move(args));
}

}  // namespace velmora
