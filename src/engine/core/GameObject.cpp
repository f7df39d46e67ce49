/*
 * Builds, copies, activates and destroys the objects of a scene's hierarchy. Copying goes through
 * a detached Template: Capture reads a branch into it, BuildInactive creates the objects from it
 * while they are switched off, and a final SetActive wakes the finished branch in one pass. Attach
 * is the one place here where a component joins an object, and RefreshHierarchyActive is where a
 * change of active state spreads to components and children. Both run component hooks that may
 * change the hierarchy, so loops that trigger such hooks walk copies of the lists.
 */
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
  // The raw pointer is set before Attach, whose hooks may already ask the object for its
  // transform. Ownership lies with components_, where the transform is the first entry.
  object->transform_ = transform.get();
  object->Attach(transform);
  scene.roots_.push_back(object);
  return object;
}

std::shared_ptr<GameObject> GameObject::Find(std::string_view name) {
  return Runtime::HasCurrent() ? Runtime::Current().GetScene().Find(name) : nullptr;
}

GameObject::Template GameObject::Template::Capture(const GameObject& object) {
  Template node;
  node.name = object.GetName();
  node.tag = object.tag_;
  node.layer = object.layer_;
  node.activeSelf = object.activeSelf_;
  node.localPosition = object.transform_->GetLocalPosition();
  node.localRotation = object.transform_->GetLocalRotation();
  node.localScale = object.transform_->GetLocalScale();
  for (const auto& component : object.components_) {
    // Build gets a new transform from Create, so only the placement values above are saved. A
    // component whose Clone answers null is left out of the template.
    if (component.get() == object.transform_) continue;
    if (auto copy = component->Clone()) node.components.push_back(std::move(copy));
  }
  for (const auto& child : object.transform_->Children()) node.children.push_back(Capture(*child));
  return node;
}

namespace {

// Creates the object of one template node, inactive, with its placement,
// components and children, under `parent` (itself inactive or null).
std::shared_ptr<GameObject> BuildInactive(const GameObject::Template& node, Transform* parent) {
  auto object = GameObject::Create(node.name);
  // Switched off before anything is attached, so that no component wakes while the branch is still
  // incomplete.
  object->SetActive(false);
  object->SetTag(node.tag);
  object->SetLayer(node.layer);
  auto& transform = object->transform();
  if (parent) transform.SetParent(parent, false);
  transform.SetLocalPositionAndRotation(node.localPosition, node.localRotation);
  transform.SetLocalScale(node.localScale);
  for (const auto& component : node.components) {
    // Cloned again, because the template keeps its own copies and can be built from many times.
    if (auto copy = component->Clone()) object->AttachComponent(std::move(copy));
  }
  for (const auto& child : node.children) {
    auto built = BuildInactive(child, &transform);
    // Under an inactive parent this only records the child's own flag.
    built->SetActive(child.activeSelf);
  }
  return object;
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Build(const Template& source, Transform* parent) {
  auto object = BuildInactive(source, parent);
  // A source with activeSelf false makes this call return early, and the branch stays off.
  object->SetActive(source.activeSelf);
  return object;
}

namespace {

// Copies `original` under `parent` inactive, lets `place` set the copy's
// placement, then activates it as the original was.
template <class Place>
std::shared_ptr<GameObject> CopyOf(const GameObject& original, Transform* parent, Place&& place) {
  auto source = GameObject::Template::Capture(original);
  source.name += "(Clone)";
  // Keeps Build from waking the copy, so that `place` runs first and Awake already sees the final
  // placement. Only the root's flag is overridden; children keep their captured flags.
  source.activeSelf = false;
  auto copy = GameObject::Build(source, parent);
  place(copy->transform());
  copy->SetActive(original.ActiveSelf());
  return copy;
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Instantiate(const GameObject& original, Transform* parent,
                                                    bool instantiateInWorldSpace) {
  return CopyOf(original, parent, [&](Transform& copy) {
    // The local placement that Build applied is already the wanted one.
    if (parent && !instantiateInWorldSpace) return;
    const Transform& from = original.transform();
    copy.SetPositionAndRotation(from.GetPosition(), from.GetRotation());
    if (!parent) return;
    Vector3 world = from.GetLossyScale();
    Vector3 under = parent->GetLossyScale();
    // Turns a world scale into a local one: a world x of 6 under a parent x of 2 gives 3. A parent
    // axis of 0 gives 0 instead of a division by zero.
    auto ratio = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    copy.SetLocalScale({ratio(world.x, under.x), ratio(world.y, under.y), ratio(world.z, under.z)});
  });
}

std::shared_ptr<GameObject> GameObject::Instantiate(const GameObject& original, Vector3 position,
                                                    Quaternion rotation, Transform* parent) {
  return CopyOf(original, parent, [&](Transform& copy) { copy.SetPositionAndRotation(position, rotation); });
}

std::shared_ptr<Transform> GameObject::GetTransform() const {
  return std::static_pointer_cast<Transform>(transform_->shared_from_this());
}

// Owner and list entry are set before OnAttached, so the hook can reach the object and its other
// components. RefreshActiveState comes last, once the component is fully linked. A destroyed
// object throws before anything is changed.
void GameObject::Attach(std::shared_ptr<Component> component) {
  if (IsDestroyed()) throw std::logic_error("A component cannot be added to a destroyed object.");
  component->gameObject_ = std::static_pointer_cast<GameObject>(shared_from_this());
  component->owner_ = this;
  components_.push_back(component);
  component->OnAttached();
  component->RefreshActiveState();
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
  if (!component) return;
  // A second owner would leave the component in two lists. A transform is refused even when
  // unowned, since each object got its own in Create.
  if (component->owner_ || dynamic_cast<Transform*>(component.get()) != nullptr) {
    throw std::logic_error("A component that belongs to an object (or a transform) cannot be attached again.");
  }
  Attach(std::move(component));
}

// Drops the list's reference; a component that is not in the list is ignored.
void GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool active) {
  if (IsDestroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  auto* parent = transform_->ParentPtr();
  // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
  // and the refresh below finds nothing to do.
  bool parentActive = parent == nullptr || (parent->GameObjectPtr() && parent->GameObjectPtr()->activeInHierarchy_);
  RefreshHierarchyActive(parentActive);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !IsDestroyed();
  // Descendants depend on this object only through this flag, so an unchanged value ends the walk
  // for the whole branch.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // A component hook may drop the last outside reference to this object or edit both lists; `keep`
  // and the copies hold everything alive until the loops end.
  auto keep = shared_from_this();
  auto components = components_;
  for (const auto& component : components) component->RefreshActiveState();
  auto children = transform_->children_;
  // Passes the member rather than `now`, so that a hook which switched this object again in the
  // meantime is respected.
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
  // Copied because each child detaches itself from this transform while it is destroyed.
  auto children = transform_->children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyNow();
  // From here on Attach throws and SetActive does nothing, so component teardown cannot revive the
  // object.
  MarkDestroyed();
  auto components = components_;
  // Reverse order of attachment: the transform, attached first, is destroyed last, and components
  // can still use it during their own teardown.
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (!(*it)->IsDestroyed()) (*it)->DestroyNow();
  }
  // Must come before the clear, which gives up the object's ownership of the transform.
  transform_->DetachFromParent();
  components_.clear();
}

}  // namespace engine
