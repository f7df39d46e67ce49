#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace engine {

// The engine's built-in shapes, centred on the origin:
//   Cube      1 x 1 x 1                                  (BoxCollider)
//   Sphere    diameter 1                                 (SphereCollider)
//   Capsule   diameter 1, height 2 along Y               (MeshCollider)
//   Cylinder  diameter 1, height 2 along Y               (MeshCollider)
//   Quad      1 x 1 in the XY plane, facing -Z           (MeshCollider)
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Quad };

class Primitives {
 public:
  // The shared mesh of a shape (built once; do not change it).
  static std::shared_ptr<Mesh> GetMesh(PrimitiveType type);
  // The material new primitives draw with ("Default-Material", Standard).
  static std::shared_ptr<Material> DefaultMaterial();
  // A new root object named after the shape with a MeshFilter, a
  // MeshRenderer with the default material and the shape's collider.
  static std::shared_ptr<GameObject> CreatePrimitive(PrimitiveType type);
  static std::string TypeName(PrimitiveType type);
};

}  // namespace engine
