/*
 * Holds a camera position and rotation as JSON-mapped data and converts them to engine types on
 * request.
 */
#pragma once

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "scene/structures/StructureRecord.h"

namespace velmora::learning {

// A camera position and orientation in model space.
struct CameraView {
  Vector3Data Position;
  QuaternionData Rotation;

  engine::Vector3 GetPosition() const { return {Position.x, Position.y, Position.z}; }
  // Passes the components on as stored, w last; nothing is normalised here.
  engine::Quaternion GetRotation() const { return {Rotation.x, Rotation.y, Rotation.z, Rotation.w}; }
};
VELMORA_JSON_RECORD(CameraView, (Position, routes::json::catalog::kPosition), (Rotation, routes::json::catalog::kRotation))

}  // namespace velmora::learning
