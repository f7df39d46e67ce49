#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/localization/ILocalizationService.h"

namespace velmora {

// The texts of the home screen, its loading flow and the banner: a key of
// their string table (assets/localization/dictionaries/Home), or a fixed
// fallback when the table has no translation (a blank text, or the key).
class HomeTexts {
 public:
  static constexpr std::string_view kTable = "Home";

  explicit HomeTexts(std::shared_ptr<ILocalizationService> localization) : localization_(std::move(localization)) {}

  // The key's text, or the fallback; without a localization, the fallback.
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  ILocalizationService* Localization() const { return localization_.get(); }

 private:
  std::shared_ptr<ILocalizationService> localization_;
};

}  // namespace velmora
