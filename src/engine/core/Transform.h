#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// The space a rotation or translation is expressed in.
enum class Space { World, Self };

// Every scene object's place in the hierarchy and in space: its parent, its
// ordered children, and its position, rotation and scale relative to the
// parent (local) and to the scene (world). A parent owns its children; a root
// object is owned by the scene.
//
// World values are derived from the local ones through the chain of parents;
// the local-to-world matrix is cached and recomputed only after this
// transform or one of its ancestors changed.
class Transform final : public Component {
 public:
  Transform() = default;

  // --- local placement (relative to the parent) ---
  Vector3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  // --- world placement ---
  Vector3 GetPosition() const { return LocalToWorldMatrix().GetPosition(); }
  void SetPosition(Vector3 position);
  Quaternion GetRotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // The world scale as far as a scale can describe it (exact without skew:
  // rotated parents with non-uniform scale make it an approximation).
  Vector3 GetLossyScale() const;

  // The object's axes in world space (unit vectors).
  Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
  Vector3 Right() const { return GetRotation() * Vector3::Right(); }
  Vector3 Up() const { return GetRotation() * Vector3::Up(); }
  // Turns the object so that its forward (or up, or right) axis points along
  // the direction.
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
  void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction)); }
  void SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), direction)); }

  // --- conversions ---
  // Points: position, rotation and scale.
  Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
  Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
  // Directions: rotation only (the length is kept).
  Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
  Vector3 InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(GetRotation()) * direction;
  }
  // Vectors: rotation and scale, no position.
  Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
  Vector3 InverseTransformVector(Vector3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }
  const Matrix4x4& LocalToWorldMatrix() const;
  const Matrix4x4& WorldToLocalMatrix() const;

  // --- movement ---
  // Turns the object so that its forward axis points at the target and its
  // up axis is as close to worldUp as it can be. A target at the object's
  // own position changes nothing.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.GetPosition(), worldUp); }
  // Rotates by Euler angles (Z, then X, then Y) about the object's own axes
  // or the world's.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  // Rotates about an axis through a world point, moving and turning the object.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Moves along the object's own axes (rotation only, no scale) or the world's.
  void Translate(Vector3 translation, Space relativeTo = Space::Self);

  // Set when the placement changes; the engine never clears it (callers do).
  bool HasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed) { hasChanged_ = changed; }

  // Engine subsystems that keep world-space data of their own (the physics
  // world) ask to be told when this transform's world placement changes:
  // the hook runs once each time the cached world matrix goes stale, for
  // this transform and each descendant that asked.
  using WorldChangedHook = void (*)(Transform& transform);
  static void SetWorldChangedHook(WorldChangedHook hook);
  void SetNotifyWorldChanged(bool notify) { notifyWorldChanged_ = notify; }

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
  // Marks the cached world matrices of this branch stale.
  void InvalidateWorld();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  mutable Matrix4x4 localToWorld_;
  mutable Matrix4x4 worldToLocal_;
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  bool hasChanged_ = true;
  bool notifyWorldChanged_ = false;

  std::weak_ptr<Transform> parent_;
  Transform* parentPtr_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
};

}  // namespace engine
