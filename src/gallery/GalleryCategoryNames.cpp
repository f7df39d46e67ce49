/*
 * Scans kRows for a category key, ignoring case, and returns that row or no value.
 */
#include "gallery/GalleryCategoryNames.h"

#include "engine/core/Text.h"

namespace velmora {

std::optional<GalleryCategoryNames::Row> GalleryCategoryNames::Find(std::string_view key) {
  for (const auto& row : kRows) {
    if (engine::text::EqualsIgnoreCase(row.key, key)) return row;
  }
  return std::nullopt;
}

}  // namespace velmora
