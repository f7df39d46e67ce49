/*
 * Gets the related names of a picked structure from its provider, then filters the structure
 * objects by those names.
 */
#include "scene/rules/LinkedObjectProvider.h"

#include <unordered_set>

namespace velmora {

std::vector<std::string> LinkedObjectProvider::GetLinkedNames(const std::shared_ptr<engine::GameObject>& structure) {
  if (!engine::IsAlive(structure)) return {};
  return providers_->GetProvider(structure).GetRelated(structure);
}

std::vector<std::shared_ptr<engine::GameObject>> LinkedObjectProvider::GetLinkedObjects(
    const std::shared_ptr<engine::GameObject>& structure) {
  auto names = GetLinkedNames(structure);
  std::unordered_set<std::string> wanted(names.begin(), names.end());
  std::vector<std::shared_ptr<engine::GameObject>> linked;
  for (const auto& object : objects_->StructureObjects()) {
    // The picked object is left out even when its own name is among the wanted ones. The result
    // follows the order of the object list, not that of the names.
    if (engine::IsAlive(object) && object != structure && wanted.contains(object->GetName())) linked.push_back(object);
  }
  return linked;
}

}  // namespace velmora
