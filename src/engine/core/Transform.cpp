/*
 * Keeps a tree of local positions, rotations and scales and derives world matrices from it on
 * demand. Setters store local values, converting world input through the parent, and mark the
 * branch stale; the matrix getters recompute when next read. Objects are held by their parent's
 * child list or, for roots, by the scene of the current runtime. Reparenting therefore has to move
 * the object between those lists and bring the parent link, matrices and active state along with
 * it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Serves as the sibling list of a parentless transform when there is no current runtime. Nothing
// is inserted into it, so searches fail and the sibling index reads as 0.
std::vector<std::shared_ptr<GameObject>> emptyList;
Transform::WorldChangedHook worldChangedHook = nullptr;

// A zero parent scale can't be undone, so that axis gets 0 instead of an infinity or NaN.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

// One hook serves all transforms, and setting another replaces it.
void Transform::SetWorldChangedHook(WorldChangedHook hook) { worldChangedHook = hook; }

void Transform::InvalidateWorld() {
  hasChanged_ = true;
  // A stale transform has stale descendants already (a matrix is only
  // recomputed after its parent's), so the walk stops there.
  if (worldStale_) return;
  worldStale_ = true;
  inverseStale_ = true;
  // Runs once per change from fresh to stale, not once per setter call: further changes return
  // above until the matrix has been read again.
  if (notifyWorldChanged_ && worldChangedHook) worldChangedHook(*this);
  for (const auto& child : children_) child->transform().InvalidateWorld();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (worldStale_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The recursion refreshes stale ancestors first, which upholds the rule that a fresh transform
    // has no stale parent.
    localToWorld_ = parentPtr_ ? parentPtr_->LocalToWorldMatrix() * local : local;
    worldStale_ = false;
    inverseStale_ = true;
  }
  return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
  // Must come before the test below, since recomputing the forward matrix marks the inverse stale.
  const Matrix4x4& forward = LocalToWorldMatrix();
  if (inverseStale_) {
    worldToLocal_ = forward.Inverse();
    inverseStale_ = false;
  }
  return worldToLocal_;
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  InvalidateWorld();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  // Normalized on every store so that repeated turns don't let the length drift.
  localRotation_ = rotation.Normalized();
  InvalidateWorld();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  InvalidateWorld();
}

// Sets both values with a single invalidation.
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  localPosition_ = position;
  localRotation_ = rotation.Normalized();
  InvalidateWorld();
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parentPtr_ ? parentPtr_->InverseTransformPoint(position) : position);
}

Quaternion Transform::GetRotation() const {
  return parentPtr_ ? (parentPtr_->GetRotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted world rotation.
  SetLocalRotation(parentPtr_ ? Quaternion::Inverse(parentPtr_->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  if (!parentPtr_) {
    SetLocalPositionAndRotation(position, rotation);
    return;
  }
  SetLocalPositionAndRotation(parentPtr_->InverseTransformPoint(position),
                              Quaternion::Inverse(parentPtr_->GetRotation()) * rotation);
}

Vector3 Transform::GetLossyScale() const {
  // Undo the world rotation; what is left of the matrix is the scale (and,
  // under skew, a little shear that is dropped).
  Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(GetRotation())) * LocalToWorldMatrix();
  return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 direction = worldPosition - GetPosition();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as in the other
    // branch, about the world axes.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * GetRotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * GetRotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  // Both arguments are computed from the old position and rotation before either is changed. The
  // offset from the point is turned and added back, and the object turns by the same amount.
  SetPositionAndRotation(point + turn * (GetPosition() - point), turn * GetRotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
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

// Walks down one name per path part, comparing whole names. Of several children with the same name
// only the first is followed, with no going back if the rest of the path fails below it. An empty
// path gives null, not this transform.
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
  // The walk uses const pointers; the cast is needed to share ownership of a non-const Transform.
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
  // This copy keeps the object alive while it is out of the list.
  auto self = *it;
  siblings.erase(it);
  // Clamped against the list without this object, so an index equal to the remaining size means
  // last.
  auto position = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + position, std::move(self));
}

// With three siblings this passes 3; after the removal two are left and the index is clamped to 2,
// the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// A transform counts as a child of itself, which lets SetParent refuse self-parenting with the
// same test.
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
  // Has to be fetched while the parent link is still set, as that link decides which list is
  // returned.
  auto& siblings = SiblingList();
  auto* owner = GameObjectPtr();
  auto it = std::find_if(siblings.begin(), siblings.end(), [owner](const auto& s) { return s.get() == owner; });
  // Holds a reference so that erasing the list entry can't destroy the object before its parent
  // link is cleared.
  auto keep = it != siblings.end() ? *it : nullptr;
  if (it != siblings.end()) siblings.erase(it);
  parent_.reset();
  parentPtr_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  auto* owner = GameObjectPtr();
  // Setting the same parent again changes nothing, so the sibling order is kept.
  if (!owner || owner->IsDestroyed() || parent == parentPtr_) return;
  // Without this check the parent chain would become a loop, and walks such as Root would never
  // end.
  if (parent && parent->IsChildOf(*this)) {
    Debug::LogError("Cannot parent '" + GetName() + "' under its own descendant '" + parent->GetName() + "'.");
    return;
  }
  if (parent && (parent->IsDestroyed() || !parent->GameObjectPtr() || parent->GameObjectPtr()->IsDestroyed())) {
    Debug::LogError("Cannot parent '" + GetName() + "' under a destroyed object.");
    return;
  }
  // Keeps the object alive between leaving the old list and joining the new one.
  auto self = std::static_pointer_cast<GameObject>(owner->shared_from_this());
  // The world values must be read before detaching, because they depend on the old parent.
  Vector3 worldPosition = GetPosition();
  Quaternion worldRotation = GetRotation();
  Vector3 worldScale = GetLossyScale();
  DetachFromParent();
  if (parent) {
    parent_ = std::static_pointer_cast<Transform>(parent->shared_from_this());
    parentPtr_ = parent;
    parent->children_.push_back(self);
  } else if (Runtime::HasCurrent()) {
    Runtime::Current().GetScene().roots_.push_back(self);
  }
  if (worldPositionStays) {
    Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
    // A world scale of 6 under a parent of scale 2 becomes a local scale of 3, worked out axis by
    // axis.
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
    worldStale_ = false;  // force the walk below: the branch's matrices all change
    InvalidateWorld();
    // Goes through the new parent to find the local values, so it has to follow the link change
    // above.
    SetPositionAndRotation(worldPosition, worldRotation);
  } else {
    // Clearing the flag keeps InvalidateWorld from returning early, so the whole branch is marked
    // for the new parent.
    worldStale_ = false;
    InvalidateWorld();
  }
  // A root has no parent to switch it off, so it counts as having an active one.
  bool parentActive = parent == nullptr || parent->GameObjectPtr()->ActiveInHierarchy();
  owner->RefreshHierarchyActive(parentActive);
}

}  // namespace engine
