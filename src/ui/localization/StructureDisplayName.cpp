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
  return name.size() > suffix.size() && text::EndsWith(name, suffix, StringComparison::OrdinalIgnoreCase);
}

}  // namespace

std::string StructureDisplayName::Of(std::string_view key, ILocalizationService* localization,
                                     std::string_view fallbackName) {
  const std::string trimmed = text::Trim(key);
  if (trimmed.empty()) return text::Trim(fallbackName);
  if (localization) {
    std::string name = localization->GetText(trimmed, LocalizationNames::UiTable);
    if (!text::IsBlank(name) && name != trimmed) return name;
  }
  const bool left = IsSided(trimmed, StructureNameText::kLeftSuffix);
  const bool right = IsSided(trimmed, StructureNameText::kRightSuffix);
  std::string base = text::IsBlank(fallbackName) ? trimmed : text::Trim(fallbackName);
  if (!left && !right) return base;
  return ModelName(base) + " (" + (left ? kLeft : kRight).Resolve(localization) + ")";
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
  for (const auto& part : text::Split(joined, kListSeparator)) names.push_back(Of(part, localization));
  return text::Join(names, kListSeparator);
}

}  // namespace velmora
