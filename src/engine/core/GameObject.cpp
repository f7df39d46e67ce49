#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(CreateKey, std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  auto& scene = Runtime::Current().GetScene();
  auto object = std::make_shared<GameObject>(CreateKey{}, std::move(name));
  auto transform = std::make_shared<Transform>();
  object->transform_ = transform.get();
  object->Attach(transform);
  scene.roots_.push_back(object);
  return object;
}

std::shared_ptr<GameObject> GameObject::Find(std::string_view name) {
  return Runtime::HasCurrent() ? Runtime::Current().GetScene().Find(name) : nullptr;
}

std::shared_ptr<Transform> GameObject::GetTransform() const {
  return std::static_pointer_cast<Transform>(transform_->shared_from_this());
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  if (IsDestroyed()) throw std::logic_error("A component cannot be added to a destroyed object.");
  component->gameObject_ = std::static_pointer_cast<GameObject>(shared_from_this());
  component->owner_ = this;
  components_.push_back(component);
  component->OnAttached();
  component->RefreshActiveState();
}

void GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool active) {
  if (IsDestroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  auto* parent = transform_->ParentPtr();
  bool parentActive = parent == nullptr || (parent->GameObjectPtr() && parent->GameObjectPtr()->activeInHierarchy_);
  RefreshHierarchyActive(parentActive);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !IsDestroyed();
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  auto keep = shared_from_this();
  auto components = components_;
  for (const auto& component : components) component->RefreshActiveState();
  auto children = transform_->children_;
  for (const auto& child : children) child->RefreshHierarchyActive(activeInHierarchy_);
}

void GameObject::DestroyNow() {
  if (IsDestroyed()) return;
  auto keep = shared_from_this();
  // Switch the branch off first (every component gets OnDisable and its
  // coroutines stop), then destroy children, then this object's components.
  bool wasActive = activeInHierarchy_;
  activeSelf_ = false;
  if (wasActive) {
    activeInHierarchy_ = true;
    RefreshHierarchyActive(false);
  }
  auto children = transform_->children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyNow();
  MarkDestroyed();
  auto components = components_;
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (!(*it)->IsDestroyed()) (*it)->DestroyNow();
  }
  transform_->DetachFromParent();
  components_.clear();
}

}  // namespace engine
