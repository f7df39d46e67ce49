/*
 * Builds pose texts by sending each component through Number, so that vectors and rotations share
 * one format: (1, 0.5, -2) becomes "(1.000, 0.500, -2.000)".
 */
#include "main_viewer/CameraPoseText.h"

#include "engine/core/TextNumber.h"

namespace velmora {

std::string CameraPoseText::Number(float value) { return engine::text::ToFixed(value, 3); }

std::string CameraPoseText::Vector(const engine::Vector3& value) {
  return "(" + Number(value.x) + ", " + Number(value.y) + ", " + Number(value.z) + ")";
}

std::string CameraPoseText::Rotation(const engine::Quaternion& value) {
  return "(" + Number(value.x) + ", " + Number(value.y) + ", " + Number(value.z) + ", " + Number(value.w) + ")";
}

}  // namespace velmora
