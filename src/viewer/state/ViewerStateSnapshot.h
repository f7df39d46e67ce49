#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/JsonRecord.h"
#include "scene/structures/StructureRecord.h"

namespace velmora {

// The last view of the 3D viewer, as it is kept across sessions: the open
// content, the camera rig's pose and pivot, and the selection. Stored as
// JSON with the members in this order.
struct ViewerStateSnapshot {
  static constexpr std::int32_t kCurrentVersion = 1;

  std::int32_t Version = kCurrentVersion;
  std::string ContentId;
  Vector3Data RigPosition;
  QuaternionData RigRotation;
  Vector3Data Pivot;
  // True in every saved snapshot; false in a default one.
  bool HasCameraPose = false;
  // The selected structure's name, or the selected marker object's own name.
  std::string SelectedName;
  // The structure that owns a selected marker object.
  std::string OwnerName;
  bool SelectedIsMarker = false;
  // When it was written: 100 ns ticks since 0001-01-01 UTC, an integer in the
  // JSON (exact, whatever the reader's culture).
  std::int64_t SavedAtTicks = 0;

  static std::int64_t TicksFromTime(std::chrono::system_clock::time_point time);
  static std::chrono::system_clock::time_point TimeFromTicks(std::int64_t ticks);
};
VELMORA_JSON_RECORD(ViewerStateSnapshot, Version, ContentId, RigPosition, RigRotation, Pivot, HasCameraPose,
                    SelectedName, OwnerName, SelectedIsMarker, SavedAtTicks)

}  // namespace velmora
