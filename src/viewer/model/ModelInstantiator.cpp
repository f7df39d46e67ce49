/*
 * Instantiates each loaded prefab under the model root, lifts its children to sit directly below
 * that root, and returns them. A structure already present by name is reused instead of doubled.
 */
#include "viewer/model/ModelInstantiator.h"

#include <stdexcept>

#include "engine/scene/Prefab.h"
#include "scene/structures/StructureRelationData.h"

namespace velmora {

engine::Task<std::vector<std::shared_ptr<engine::Object>>> ModelInstantiator::InstantiateAsync(
    std::vector<LoadedAsset> assets, engine::CancellationToken token) {
  const auto& rootTransform = registry_->RootTransform();
  if (!rootTransform || !engine::IsAlive(rootTransform)) throw std::logic_error("The scene has no model root.");
  auto& root = *rootTransform;
  // Null when the catalog is of another type; binding is then skipped.
  auto* records = dynamic_cast<const StructureRelationData*>(catalog_.get());
  std::vector<std::shared_ptr<engine::Object>> created;
  for (const auto& asset : assets) {
    token.ThrowIfCancellationRequested();
    auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset.Asset);
    if (!prefab) continue;
    auto part = prefab->Instantiate(&root);
    // Walks a copy, since SetParent takes children out of the part's own list.
    for (const auto& structure : std::vector(part->transform().Children())) {
      // The existing object is switched on and returned; the new duplicate stays under the part
      // and goes with it below.
      if (auto existing = root.Find(structure->GetName()); existing && !existing->GetGameObject()->IsDestroyed()) {
        existing->GetGameObject()->SetActive(true);
        created.push_back(existing->GetGameObject());
        continue;
      }
      structure->transform().SetParent(&root, true);
      if (records) records->BindStructureObjects(*structure);
      created.push_back(structure);
    }
    engine::Object::DestroyImmediate(part);
  }
  co_return created;
}

}  // namespace velmora
