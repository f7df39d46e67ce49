/*
 * Expands group entries into record names by scanning the whole catalogue once per entry. Results
 * are not deduplicated, so a structure named directly and also through its group appears twice.
 */
#include "scene/structures/StructureGroupResolver.h"

#include "engine/core/Text.h"
#include "scene/info/StructureInfoLoader.h"

namespace velmora {

std::vector<std::string> StructureGroupResolver::ExpandNames(const std::vector<std::string>& names) {
  std::vector<std::string> expanded;
  for (const auto& name : names) {
    if (!name.starts_with(kGroupPrefix)) {
      expanded.push_back(name);
      continue;
    }
    std::string group = engine::text::Trim(std::string_view(name).substr(kGroupPrefix.size()));
    // A bare prefix, or one followed only by blanks, adds nothing.
    if (group.empty()) continue;
    for (const auto& record : catalog_->AllRecords()) {
      if (engine::text::EqualsIgnoreCase(StructureInfoLoader::StripSideSuffix(record->Group), group)) {
        expanded.push_back(record->Name);
      }
    }
  }
  return expanded;
}

}  // namespace velmora
