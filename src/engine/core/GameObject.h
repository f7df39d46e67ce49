#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform;
class Scene;

// A named object of the scene: a transform, a list of components, a tag, a
// layer and an active flag. Root objects are owned by the runtime's scene,
// children by their parent's transform.
class GameObject final : public Object {
 public:
  // Creates an active root object in the current runtime's scene.
  static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
  // Finds an active object by name (a '/'-separated path finds a child).
  static std::shared_ptr<GameObject> Find(std::string_view name);

  // A saved object hierarchy, outside the scene: what a prefab holds and
  // what Instantiate copies through. Components are unattached copies made
  // by Component::Clone.
  struct Template {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    std::vector<std::shared_ptr<Component>> components;
    std::vector<Template> children;

    // The template of an object and its whole branch.
    static Template Capture(const GameObject& object);
  };

  // Builds a new hierarchy from a template under `parent` (null: a root
  // object) with the template's local placement. The whole hierarchy exists
  // before any component wakes; then the branch is activated in hierarchy
  // order (Awake and OnEnable of each object before its children's).
  static std::shared_ptr<GameObject> Build(const Template& source, Transform* parent = nullptr);

  // Copies an object and its branch: names (the copy's root gets the
  // "(Clone)" suffix), tags, layers, active flags, placement and every
  // component that can clone itself. Without a parent the copy is a root
  // object at the original's world placement; with one, the original's local
  // placement applies under the new parent unless instantiateInWorldSpace
  // keeps the world placement.
  static std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr,
                                                 bool instantiateInWorldSpace = false);
  // The same, placed at a world position and rotation.
  static std::shared_ptr<GameObject> Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                                 Transform* parent = nullptr);

  ~GameObject() override;

  std::shared_ptr<Transform> GetTransform() const;
  Transform& transform() const { return *transform_; }

  template <class T, class... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }

  // Attaches a component made elsewhere (a clone); it must not belong to an
  // object yet.
  void AttachComponent(std::shared_ptr<Component> component);

  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& component : components_) {
      if (auto typed = std::dynamic_pointer_cast<T>(component)) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponents() const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& component : components_) {
      if (auto typed = std::dynamic_pointer_cast<T>(component)) found.push_back(std::move(typed));
    }
    return found;
  }
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }

  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Calls `visit` for this object and each descendant, depth first, in
  // child order; inactive branches are skipped unless includeInactive.
  template <class Visit>
  void ForEachInHierarchy(Visit&& visit, bool includeInactive) const;

  // Constructed through Create only (the key is private).
  struct CreateKey {
    explicit CreateKey() = default;
  };
  GameObject(CreateKey, std::string name);

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class Component;
  friend class Scene;
  void Attach(std::shared_ptr<Component> component);
  void RemoveComponent(Component* component);
  // Recomputes the active-in-hierarchy flag of this branch and updates the
  // components whose state changed.
  void RefreshHierarchyActive(bool parentActive);

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class Visit>
void GameObject::ForEachInHierarchy(Visit&& visit, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  visit(*this);
  // Copy: a visitor may change the hierarchy.
  auto children = transform_->Children();
  for (const auto& child : children) child->ForEachInHierarchy(visit, includeInactive);
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
  std::shared_ptr<T> found;
  ForEachInHierarchy(
      [&](const GameObject& object) {
        if (!found) found = object.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<std::shared_ptr<T>> found;
  ForEachInHierarchy(
      [&](const GameObject& object) {
        for (auto& typed : object.GetComponents<T>()) found.push_back(std::move(typed));
      },
      includeInactive);
  return found;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* object = this; object != nullptr;) {
    if (includeInactive || object->activeInHierarchy_) {
      if (auto typed = object->GetComponent<T>()) return typed;
    }
    auto parent = object->transform_->GetParent();
    object = parent ? parent->GameObjectPtr() : nullptr;
  }
  return nullptr;
}

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
std::shared_ptr<T> Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<std::shared_ptr<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<std::shared_ptr<T>>{};
}
template <class T>
std::shared_ptr<T> Component::GetComponentInParent(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
