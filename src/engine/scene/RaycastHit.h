#pragma once

#include <memory>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Transform;
class GameObject;

// Where a ray met a collider.
struct RaycastHit {
  Vector3 point;        // world space
  Vector3 normal;       // unit surface normal at the point, world space
  float distance = 0;   // from the ray's origin
  std::shared_ptr<Collider> collider;
  int triangleIndex = -1;      // mesh colliders: the triangle hit; -1 otherwise
  Vector3 barycentricCoordinate;  // mesh colliders: the corner weights of the point

  // The hit collider's transform and object (null without a collider).
  std::shared_ptr<Transform> GetTransform() const;
  std::shared_ptr<GameObject> GetGameObject() const;
};

}  // namespace engine
