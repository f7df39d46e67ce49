#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<GameObject>> emptyList;
}

std::vector<std::shared_ptr<GameObject>>& Transform::SiblingList() const {
  if (parentPtr_) return parentPtr_->children_;
  if (!Runtime::HasCurrent()) return emptyList;
  return Runtime::Current().GetScene().roots_;
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)]->GetTransform();
}

std::shared_ptr<Transform> Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->GetName() == part) {
        next = &child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return node == this ? nullptr : std::static_pointer_cast<Transform>(const_cast<Transform*>(node)->shared_from_this());
}

int Transform::GetSiblingIndex() const {
  auto& siblings = SiblingList();
  auto* owner = GameObjectPtr();
  auto it = std::find_if(siblings.begin(), siblings.end(), [owner](const auto& s) { return s.get() == owner; });
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = SiblingList();
  auto* owner = GameObjectPtr();
  auto it = std::find_if(siblings.begin(), siblings.end(), [owner](const auto& s) { return s.get() == owner; });
  if (it == siblings.end()) return;
  auto self = *it;
  siblings.erase(it);
  auto position = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + position, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* node = this; node != nullptr; node = node->parentPtr_) {
    if (node == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* node = this;
  while (node->parentPtr_) node = node->parentPtr_;
  return *node;
}

void Transform::DetachFromParent() {
  auto& siblings = SiblingList();
  auto* owner = GameObjectPtr();
  auto it = std::find_if(siblings.begin(), siblings.end(), [owner](const auto& s) { return s.get() == owner; });
  auto keep = it != siblings.end() ? *it : nullptr;
  if (it != siblings.end()) siblings.erase(it);
  parent_.reset();
  parentPtr_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool /*worldPositionStays*/) {
  auto* owner = GameObjectPtr();
  if (!owner || owner->IsDestroyed() || parent == parentPtr_) return;
  if (parent && parent->IsChildOf(*this)) {
    Debug::LogError("Cannot parent '" + GetName() + "' under its own descendant '" + parent->GetName() + "'.");
    return;
  }
  if (parent && (parent->IsDestroyed() || !parent->GameObjectPtr() || parent->GameObjectPtr()->IsDestroyed())) {
    Debug::LogError("Cannot parent '" + GetName() + "' under a destroyed object.");
    return;
  }
  auto self = std::static_pointer_cast<GameObject>(owner->shared_from_this());
  DetachFromParent();
  if (parent) {
    parent_ = std::static_pointer_cast<Transform>(parent->shared_from_this());
    parentPtr_ = parent;
    parent->children_.push_back(self);
  } else if (Runtime::HasCurrent()) {
    Runtime::Current().GetScene().roots_.push_back(self);
  }
  bool parentActive = parent == nullptr || parent->GameObjectPtr()->ActiveInHierarchy();
  owner->RefreshHierarchyActive(parentActive);
}

}  // namespace engine
