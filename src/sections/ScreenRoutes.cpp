/*
 * Finds a screen's view type by its registered name and opens it with an emptied history, trying
 * the home screen second.
 */
#include "sections/ScreenRoutes.h"

#include "engine/core/Text.h"

namespace velmora::sections {

namespace {

std::optional<std::type_index> ViewTypeOf(const ScreenRegistry* registry, std::string_view name) {
  if (!registry) return std::nullopt;
  for (const auto& entry : registry->Entries()) {
    // A matching entry without a view type is passed over, so a later one of the same name can
    // still be found.
    if (entry->Name() == name && entry->ViewType()) return entry->ViewType();
  }
  return std::nullopt;
}

}  // namespace

void ScreenRoutes::ResetAndOpenByName(INavigationService& navigation, const ScreenRegistry* registry,
                                      std::string_view name, ILogService& log) {
  auto type = ViewTypeOf(registry, name);
  if (!type) {
    log.Warning("No screen is registered as " + std::string(name) + "; opening the home screen");
    type = ViewTypeOf(registry, Home);
  }
  // With a null registry both lookups are empty: the warning is logged and navigation is left
  // alone.
  if (type) navigation.ResetAndOpenScreen(*type, {});
}

}  // namespace velmora::sections
