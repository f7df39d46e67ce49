/*
 * Hands out the loading tips by rebuilding a string list over the UI table and returning a copy of
 * it.
 */
#include "ui/loading/LoadingTips.h"

#include "ui/localization/LocalizationNames.h"

namespace velmora {

LoadingTips::LoadingTips(std::shared_ptr<ILocalizationService> localization)
    : list_(std::move(localization), std::string(LocalizationNames::UiTable)) {}

std::vector<std::string> LoadingTips::GetTips() {
  list_.Refresh();
  return list_.GetItems();
}

}  // namespace velmora
