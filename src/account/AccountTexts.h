#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ui/localization/ILocalizationService.h"

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// The account screens' string table and the lookup with a built-in fallback.
class AccountTexts {
 public:
  static constexpr std::string_view kTable = "Account";

  // The key's text in the account table; the fallback when there is no
  // service, the text is blank or it is the key itself.
  static std::string LocalizeOr(ILocalizationService* localization, std::string_view key, std::string_view fallback);
  // The key's text as the service gives it (empty without a service).
  static std::string Text(ILocalizationService* localization, std::string_view key);
  // Each named text element under the root shows its key's text of the
  // account table; one whose key has no text keeps the layout's own.
  static void LocalizeByNames(engine::ui::VisualElement* root, ILocalizationService* localization,
                              std::span<const std::pair<std::string_view, std::string_view>> namesAndKeys);
};

}  // namespace velmora
