#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Every scene object's place in the hierarchy: its parent and its ordered
// children. A parent owns its children; a root object is owned by the scene.
class Transform final : public Component {
 public:
  Transform() = default;

  std::shared_ptr<Transform> GetParent() const { return parent_.lock(); }
  Transform* ParentPtr() const { return parentPtr_; }
  // Moves this object under `parent` (null: to the scene's root). With
  // worldPositionStays the object keeps its world placement.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays = true) {
    SetParent(parent.get(), worldPositionStays);
  }

  int GetChildCount() const { return static_cast<int>(children_.size()); }
  std::shared_ptr<Transform> GetChild(int index) const;
  const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  // A child by name, or by a '/'-separated path of names.
  std::shared_ptr<Transform> Find(std::string_view path) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();

 private:
  friend class GameObject;
  std::vector<std::shared_ptr<GameObject>>& SiblingList() const;
  void DetachFromParent();

  std::weak_ptr<Transform> parent_;
  Transform* parentPtr_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
};

}  // namespace engine
