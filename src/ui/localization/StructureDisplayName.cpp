/*
 * Turns structure keys into display names, preferring a translation and otherwise building a name
 * with a localized side in brackets. Of tries the service first, OfModel goes straight to the
 * built name, and OfList applies Of to each part of a joined list. The side comes from the key's
 * ending, which ModelName strips from the visible name.
 */
#include "ui/localization/StructureDisplayName.h"

#include <vector>

#include "app/structure/StructureNameText.h"
#include "engine/core/Text.h"
#include "ui/localization/BuiltInText.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

namespace text = engine::text;
using text::StringComparison;

constexpr BuiltInText kLeft{StructureDisplayName::kLeftKey, "слева", "left"};
constexpr BuiltInText kRight{StructureDisplayName::kRightKey, "справа", "right"};

bool IsSided(std::string_view name, std::string_view suffix) {
  // The name must be longer than the ending, so a key made of the ending alone has no side.
  return name.size() > suffix.size() && text::EndsWith(name, suffix, StringComparison::OrdinalIgnoreCase);
}

// `name` without a side ending, followed by the localized side of `key`.
std::string WithSide(const std::string& key, const std::string& name, ILocalizationService* localization) {
  // The side is read from the key, not from the name shown. A key with the left ending and the
  // name "Femur" gives "Femur (left)" when no service is passed.
  const bool left = IsSided(key, StructureNameText::kLeftSuffix);
  const bool right = IsSided(key, StructureNameText::kRightSuffix);
  if (!left && !right) return name;
  return StructureDisplayName::ModelName(name) + " (" + (left ? kLeft : kRight).Resolve(localization) + ")";
}

}  // namespace

std::string StructureDisplayName::Of(std::string_view key, ILocalizationService* localization,
                                     std::string_view fallbackName) {
  const std::string trimmed = text::Trim(key);
  // Without a key there is no side to add, so the fallback name is returned as it is.
  if (trimmed.empty()) return text::Trim(fallbackName);
  if (localization) {
    std::string name = localization->GetText(trimmed, LocalizationNames::UiTable);
    // Getting the key back means it has no translation.
    if (!text::IsBlank(name) && name != trimmed) return name;
  }
  return WithSide(trimmed, text::IsBlank(fallbackName) ? trimmed : text::Trim(fallbackName), localization);
}

std::string StructureDisplayName::OfModel(std::string_view key, ILocalizationService* localization) {
  const std::string trimmed = text::Trim(key);
  // The key serves as the name too, and only its side is translated.
  return WithSide(trimmed, trimmed, localization);
}

std::string StructureDisplayName::ModelName(std::string_view key) {
  std::string trimmed = text::Trim(key);
  if (IsSided(trimmed, StructureNameText::kLeftSuffix) || IsSided(trimmed, StructureNameText::kRightSuffix)) {
    return text::TrimEnd(std::string_view(trimmed).substr(0, trimmed.size() - StructureNameText::kLeftSuffix.size()));
  }
  return trimmed;
}

std::string StructureDisplayName::OfList(std::string_view joined, ILocalizationService* localization) {
  std::vector<std::string> names;
  // Each part is trimmed and resolved on its own, so translated and built names can stand side by
  // side.
  for (const auto& part : text::Split(joined, kListSeparator)) names.push_back(Of(part, localization));
  return text::Join(names, kListSeparator);
}

}  // namespace velmora
