/*
 * Walks and searches the scene's object trees from roots_, and tears them down. A path search
 * starts at the matching roots, while a plain-name search scans the list AllObjects builds and
 * takes the first match.
 */
#include "engine/core/Scene.h"

namespace engine {

std::vector<std::shared_ptr<GameObject>> Scene::AllObjects(bool includeInactive) const {
  std::vector<std::shared_ptr<GameObject>> found;
  auto roots = roots_;
  for (const auto& root : roots) {
    root->ForEachInHierarchy(
        [&](const GameObject& object) {
          found.push_back(std::static_pointer_cast<GameObject>(const_cast<GameObject&>(object).shared_from_this()));
        },
        includeInactive);
  }
  return found;
}

std::shared_ptr<GameObject> Scene::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  if (name.find('/') != std::string_view::npos) {
    auto trimmed = name.front() == '/' ? name.substr(1) : name;
    auto slash = trimmed.find('/');
    auto rootName = trimmed.substr(0, slash);
    // For "A/B/C", active roots named "A" are asked for "B/C" in turn; a root without an active
    // match passes the search on to the next.
    for (const auto& root : roots_) {
      if (root->GetName() != rootName || !root->ActiveInHierarchy()) continue;
      auto child = root->transform().Find(trimmed.substr(slash + 1));
      if (child && child->GameObjectPtr()->ActiveInHierarchy()) return child->GetGameObject();
    }
    return nullptr;
  }
  for (const auto& object : AllObjects(false)) {
    if (object->GetName() == name) return object;
  }
  return nullptr;
}

void Scene::DestroyAll() {
  // A copy, since destroying a root may edit roots_ during the loop.
  auto roots = roots_;
  for (const auto& root : roots) Object::DestroyImmediate(root.get());
  roots_.clear();
}

}  // namespace engine
