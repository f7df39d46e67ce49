#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/TextAsset.h"
#include "scene/records/PlacementRecord.h"

namespace velmora {

// Reading the built-in placement lists of pins and markers.
namespace PlacementLists {

// The built-in list of pin placements.
inline constexpr std::string_view kPinPlacementsPath = "scene/placements";
// How the lists are named in log lines.
inline constexpr std::string_view kPinListName = "pin placement";
inline constexpr std::string_view kMarkerListName = "marker placement";

// The catalogue key of a placed pin or marker: "<owner>/<name>".
inline constexpr std::string_view kCatalogKeySeparator = "/";
std::string CatalogKey(const PlacementRecord& record);

// The placements of a list text. Entries without both vectors are skipped
// with one warning giving their count; a text that is not a placement list
// is logged as an error and reads as an empty list.
std::vector<PlacementRecord> Read(std::string_view text, std::string_view listName, ILogService* log);
// The same for a text asset; a missing asset is an error logged here, and
// gives none.
std::optional<std::vector<PlacementRecord>> ReadAsset(const std::shared_ptr<engine::TextAsset>& asset,
                                                      std::string_view listName, ILogService* log);
// The placements whose owner is the name (ordinal, case-sensitive), in list
// order; none for a blank name.
std::vector<PlacementRecord> OwnedBy(const std::vector<PlacementRecord>& records, std::string_view owner);

}  // namespace PlacementLists

}  // namespace velmora
