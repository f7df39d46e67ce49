#pragma once

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace velmora {

// Camera poses written into the viewer's diagnostic log lines: invariant
// numbers with three decimals, components in parentheses.
struct CameraPoseText {
  static std::string Number(float value);
  // "(x, y, z)"
  static std::string Vector(const engine::Vector3& value);
  // "(x, y, z, w)"
  static std::string Rotation(const engine::Quaternion& value);
};

}  // namespace velmora
