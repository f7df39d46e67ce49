#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part attached to a scene object. Its name is its object's name.
class Component : public Object {
 public:
  Component() = default;

  const std::string& GetName() const override;
  void SetName(std::string name) override;

  // The object this component is attached to; null once that object is gone.
  std::shared_ptr<GameObject> GetGameObject() const { return gameObject_.lock(); }
  GameObject* GameObjectPtr() const { return owner_; }
  std::shared_ptr<Transform> GetTransform() const;

  template <class T>
  std::shared_ptr<T> GetComponent() const;
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const;

  const std::string& GetTag() const;
  bool CompareTag(const std::string& tag) const;

  // A new, unattached copy of this component's settings, used when a scene
  // object is instantiated (copied) or saved as a prefab. Components that
  // cannot be copied answer null and are left out of the copy; the engine's
  // own components implement it, application components may.
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }

 protected:
  void DestroyNow() override;

  // Lifecycle hooks the scene object drives; plain components ignore them.
  virtual void OnAttached() {}
  // Brings the component's enabled state in line with its object's
  // active-in-hierarchy state (awake, enable, disable calls).
  virtual void RefreshActiveState() {}
  // Called once when the component is destroyed (with its object or alone).
  virtual void OnDestroying() {}

 private:
  friend class GameObject;
  std::weak_ptr<GameObject> gameObject_;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
