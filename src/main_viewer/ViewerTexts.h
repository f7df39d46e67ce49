#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

// The main viewer's texts: a key of the viewer's string table, or a fixed
// fallback when the table has no translation (a blank text, or the key).
class ViewerTexts {
 public:
  static constexpr std::string_view kTable = LocalizationNames::UiTable;

  explicit ViewerTexts(std::shared_ptr<ILocalizationService> localization) : localization_(std::move(localization)) {}

  std::string LocalizeOrDefault(std::string_view key, std::string_view fallback) const;
  ILocalizationService* Localization() const { return localization_.get(); }

 private:
  std::shared_ptr<ILocalizationService> localization_;
};

}  // namespace velmora
