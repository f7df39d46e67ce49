#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace engine {

// A saved object hierarchy outside the scene: names, placements, tags,
// layers, active flags and components (with their mesh and material
// references, shared by every copy). Instantiate puts a copy into the scene.
class Prefab : public Object {
 public:
  Prefab(std::string name, GameObject::Template root);
  // Saves an object's branch as it is now.
  static std::shared_ptr<Prefab> FromGameObject(const GameObject& object);

  const GameObject::Template& Root() const { return root_; }
  GameObject::Template& MutableRoot() { return root_; }

  // A copy in the scene, named "<root>(Clone)" as the engine names copies.
  // Under a parent the saved placement is local to it, unless
  // instantiateInWorldSpace reads it as a world placement.
  std::shared_ptr<GameObject> Instantiate(Transform* parent = nullptr, bool instantiateInWorldSpace = false) const;

  // The assets the hierarchy refers to, each once, in hierarchy order.
  std::vector<std::shared_ptr<Mesh>> Meshes() const;
  std::vector<std::shared_ptr<Material>> Materials() const;
  // The number of objects in the hierarchy.
  int ObjectCount() const;

 private:
  GameObject::Template root_;
};

}  // namespace engine
