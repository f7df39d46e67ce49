/*
 * Walks the object tree through each object's transform and keeps no state of its own. The
 * downward search recurses and stops at the first match. The upward walks all step through Parent
 * and end where it yields null, at an object without a parent.
 */
#include "learning/LessonSceneTree.h"

#include <vector>

#include "engine/core/Transform.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora::learning {

LessonSceneTree::ObjectPtr LessonSceneTree::FindObjectByName(const ObjectPtr& root, std::string_view name) {
  if (!engine::IsAlive(root)) return nullptr;
  if (root->GetName() == name) return root;
  // A child that is no longer alive closes its own branch to the search; its siblings are still
  // tried.
  for (const auto& child : root->GetTransform()->Children()) {
    if (auto found = FindObjectByName(child, name)) return found;
  }
  return nullptr;
}

LessonSceneTree::ObjectPtr LessonSceneTree::Parent(const ObjectPtr& object) {
  if (!object) return nullptr;
  auto parent = object->GetTransform()->GetParent();
  return parent ? parent->GetGameObject() : nullptr;
}

LessonSceneTree::ObjectPtr LessonSceneTree::TopLevelUnder(const ObjectPtr& object, const ObjectPtr& root) {
  if (!object || !root) return nullptr;
  for (auto current = object; current;) {
    auto parent = Parent(current);
    if (parent == root) return current;
    current = parent;
  }
  // Passing the root itself also ends here, since the walk starts above it, and gives the root
  // back.
  return object;
}

bool LessonSceneTree::IsMarker(const ObjectPtr& object) {
  return engine::IsAlive(object) && object->CompareTag(MarkerTag::kTag);
}

LessonSceneTree::ObjectPtr LessonSceneTree::MarkerOwner(const ObjectPtr& object) {
  if (!IsMarker(object)) return nullptr;
  for (auto parent = Parent(object); parent; parent = Parent(parent)) {
    if (IsMarker(parent)) continue;
    if (StructureInfoComponent::RecordOf(parent.get())) return parent;
  }
  return nullptr;
}

void LessonSceneTree::ActivateWithAncestors(const ObjectPtr& object, const ObjectPtr& root) {
  if (!engine::IsAlive(object)) return;
  if (!root) {
    if (!object->ActiveSelf()) object->SetActive(true);
    return;
  }
  // The chain is gathered before anything is switched on, so an object outside the root leaves its
  // ancestors untouched. With A under the root and B under A, the chain for B is [B, A], activated
  // as A, then B.
  std::vector<ObjectPtr> chain;
  for (auto current = object; current; current = Parent(current)) {
    if (current == root) {
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->ActiveSelf()) (*it)->SetActive(true);
      }
      return;
    }
    chain.push_back(current);
  }
  if (!object->ActiveSelf()) object->SetActive(true);
}

}  // namespace velmora::learning
