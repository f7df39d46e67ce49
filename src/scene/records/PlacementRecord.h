#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vector3.h"

namespace velmora {

// One placement of a pin or marker.
struct PlacementRecord {
  // The pin's name and the name of the structure that hosts it (empty when absent).
  std::string Name;
  std::string Owner;
  engine::Vector3 Position;
  // Euler angles in degrees.
  engine::Vector3 Rotation;
  std::int32_t Order = 0;
};

// Placement lists (built-in JSON texts): an array of placements, or an
// object holding the array under "placements":
//   [ { "name": "Greater tubercle", "owner": "Humerus.lt",
//       "position": { "x": 0.01, "y": 0.2, "z": 0 }, "rotation": { "x": 0, "y": 90, "z": 0 },
//       "order": 1 }, ... ]
// Axes may be numbers or numeric texts.
struct PlacementReader {
  static constexpr std::string_view kArrayKey = "placements";

  // The placements with both vectors, in list order; the others are counted
  // in `skipped`. A blank text is an empty list. Text that is not JSON, or a
  // document that is neither the array nor an object holding it, throws
  // engine::json::JsonParseError.
  static std::vector<PlacementRecord> ReadPlacementRecords(std::string_view text, int& skipped);
  // The vector of an object with numeric x, y and z; none when the value is
  // missing or an axis is missing, null or not a number.
  static std::optional<engine::Vector3> ReadVector3Property(const nlohmann::json* value);
};

}  // namespace velmora
