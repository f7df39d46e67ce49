/*
 * Switches the direct children of the structure container on or off, or lists the bones among
 * them. The container is looked up again on each call instead of being held, and a missing one
 * means no change or an empty list.
 */
#include "scene/rules/ContainerStructures.h"

#include <unordered_set>

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Transform.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

std::shared_ptr<engine::GameObject> StructureContainer::Find() { return engine::GameObject::Find(kName); }

void ContainerChildVisibility::ShowOnly(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  auto container = StructureContainer::Find();
  if (!container) return;
  // Transform addresses serve as identity, so the match is by object and not by name. With an
  // empty list nothing is kept and every child is switched off.
  std::unordered_set<const engine::Transform*> keep;
  for (const auto& object : objects) {
    if (engine::IsAlive(object)) keep.insert(&object->transform());
  }
  for (const auto& child : container->transform().Children()) {
    // Only direct children are compared: passing a grandchild does not keep the child above it
    // active.
    child->SetActive(keep.contains(&child->transform()));
  }
  materials_->RestoreAll();
}

void ContainerChildVisibility::ShowAll() {
  auto container = StructureContainer::Find();
  if (!container) return;
  for (const auto& child : container->transform().Children()) child->SetActive(true);
}

std::vector<std::shared_ptr<engine::GameObject>> ContainerStructureList::GetContainerStructures() {
  std::vector<std::shared_ptr<engine::GameObject>> bones;
  auto container = StructureContainer::Find();
  if (!container) return bones;
  for (const auto& child : container->transform().Children()) {
    auto record = StructureInfoComponent::RecordOf(child.get());
    if (record && StructureTypeNames::IsStructureType(record->Type, StructureType::Bone)) bones.push_back(child);
  }
  return bones;
}

}  // namespace velmora
