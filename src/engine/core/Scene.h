#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// The loaded scene: its root objects in creation order.
class Scene {
 public:
  const std::vector<std::shared_ptr<GameObject>>& RootObjects() const { return roots_; }

  // Every component of type T in the scene, depth first through each root;
  // components of inactive objects only with includeInactive.
  template <class T>
  std::vector<std::shared_ptr<T>> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> found;
    auto roots = roots_;
    for (const auto& root : roots) {
      for (auto& typed : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(std::move(typed));
    }
    return found;
  }
  template <class T>
  std::shared_ptr<T> FindObjectOfType(bool includeInactive = false) const {
    auto roots = roots_;
    for (const auto& root : roots) {
      if (auto typed = root->GetComponentInChildren<T>(includeInactive)) return typed;
    }
    return nullptr;
  }
  // Every object of the scene (inactive ones with includeInactive), depth first.
  std::vector<std::shared_ptr<GameObject>> AllObjects(bool includeInactive = false) const;
  // An object by name or '/'-separated path; active objects only.
  std::shared_ptr<GameObject> Find(std::string_view name) const;

  // Destroys every object at once (runtime shutdown).
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Transform;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
