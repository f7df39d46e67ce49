/*
 * Reads a structure's record off a scene object in two guarded steps, so a dead object and one
 * without the component both answer null.
 */
#include "scene/structures/StructureInfoComponent.h"

#include "engine/core/GameObject.h"

namespace velmora {

std::shared_ptr<engine::Component> StructureInfoComponent::Clone() const {
  return std::make_shared<StructureInfoComponent>(record_);
}

StructureRecordPtr StructureInfoComponent::RecordOf(const engine::GameObject* object) {
  if (!engine::IsAlive(object)) return nullptr;
  auto component = object->GetComponent<StructureInfoComponent>();
  return component ? component->Record() : nullptr;
}

}  // namespace velmora
