/*
 * Answers from the object's component if it has one, even with a null record, and otherwise
 * searches the catalogue by name.
 */
#include "scene/structures/StructureObjectList.h"

#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

StructureRecordPtr StructureObjectList::FindStructureInfo(const engine::GameObject& object) {
  if (auto component = object.GetComponent<StructureInfoComponent>()) return component->Record();
  return catalog_->Find(object.GetName());
}

}  // namespace velmora
