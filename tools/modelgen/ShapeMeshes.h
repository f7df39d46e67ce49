#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Mesh.h"

namespace velmora::modelgen {

// Closed meshes in world coordinates (the engine's: left-handed, Y up),
// front faces outwards.
namespace shape_meshes {

// An ellipsoid round `centre` with three (perpendicular) half-axes.
std::shared_ptr<engine::Mesh> Ellipsoid(engine::Vector3 centre, engine::Vector3 axisA, engine::Vector3 axisB,
                                        engine::Vector3 axisC, int rings = 12, int segments = 18);
// A capsule between two points.
std::shared_ptr<engine::Mesh> Capsule(engine::Vector3 a, engine::Vector3 b, float radius, int rings = 14,
                                      int segments = 16);
// A tube along a polyline with rounded ends (a chain of capsules joined in
// one mesh).
std::shared_ptr<engine::Mesh> Tube(const std::vector<engine::Vector3>& points, float radius);

}  // namespace shape_meshes

}  // namespace velmora::modelgen
