/*
 * Joins the scene registry, which supplies the structure objects, with the catalogue, which
 * supplies records for objects that carry no structure component.
 */
#pragma once

#include "engine/core/Container.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/structures/IStructureObjectList.h"

namespace velmora {

class StructureObjectList : public IStructureObjectList {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry, StructureCatalog>;
  // Both pointers are kept and dereferenced without a check, so neither may be null.
  StructureObjectList(std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<StructureCatalog> catalog)
      : objects_(std::move(objects)), catalog_(std::move(catalog)) {}

  StructureRecordPtr FindStructureInfo(const engine::GameObject& object) override;
  std::vector<std::shared_ptr<engine::GameObject>> StructureObjects() override { return objects_->AllStructures(); }

 private:
  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<StructureCatalog> catalog_;
};

}  // namespace velmora
