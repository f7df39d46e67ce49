/*
 * Keeps the collider list and brings the tree up to date before a query. Add, Remove and transform
 * changes only set flags; Refresh then rebuilds the tree when the list changed, or refits it when
 * only boxes moved.
 */
#include "engine/scene/PhysicsWorld.h"

#include "engine/core/Transform.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Mesh.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Instance() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() { Transform::SetWorldChangedHook(&PhysicsWorld::OnTransformChanged); }

void PhysicsWorld::OnTransformChanged(Transform& /*transform*/) {
  // Only transforms that carry colliders ask for the call.
  Instance().refit_ = true;
}

void PhysicsWorld::Add(Collider* collider) {
  if (collider->worldIndex_ != static_cast<std::size_t>(-1)) return;
  collider->worldIndex_ = colliders_.size();
  colliders_.push_back(collider);
  rebuild_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  std::size_t index = collider->worldIndex_;
  if (index == static_cast<std::size_t>(-1) || index >= colliders_.size() || colliders_[index] != collider) return;
  // The last collider fills the gap: removing index 1 of four moves index 3 there. The removed
  // collider's index is reset afterwards, which also covers its being the last one itself.
  colliders_[index] = colliders_.back();
  colliders_[index]->worldIndex_ = index;
  colliders_.pop_back();
  collider->worldIndex_ = static_cast<std::size_t>(-1);
  rebuild_ = true;
}

void PhysicsWorld::Refresh() {
  if (std::uint64_t changes = Mesh::DataChanges(); changes != meshChanges_) {
    // A mesh's tree may have changed under a local ray box.
    meshChanges_ = changes;
    // A new stamp makes every local ray box stale, so each is taken again at its collider's next
    // test.
    ++stamp_;
  }
  if (!rebuild_ && !refit_) return;
  ++stamp_;
  localBoxes_.resize(colliders_.size());
  boxes_.resize(colliders_.size());
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Bounds bounds = colliders_[i]->GetBounds();
    boxes_[i] = Aabb{bounds.Min(), bounds.Max()};
  }
  if (rebuild_) {
    tree_.Build(boxes_);
  } else {
    tree_.Refit(boxes_);
  }
  const auto& items = tree_.ItemsBySlot();
  slotBoxes_.resize(items.size());
  // Copied into slot order because the tree's walks read the boxes by slot.
  for (std::size_t slot = 0; slot < items.size(); ++slot) slotBoxes_[slot] = boxes_[items[slot]];
  rebuild_ = false;
  refit_ = false;
}

}  // namespace engine
