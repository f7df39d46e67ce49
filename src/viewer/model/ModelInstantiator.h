#pragma once

#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "scene/services/IAssetInstantiator.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/model/ModelObjectRegistry.h"

namespace velmora {

// Creates the model's structures from loaded part templates: each template
// is copied under the model root and its structures are lifted to be the
// root's direct children, each given its catalogue record. A structure that
// is already under the root (another part, or the model loaded before) is
// shown and kept instead of a second copy.
class ModelInstantiator : public IAssetInstantiator {
 public:
  using Deps = engine::Inject<ModelObjectRegistry, StructureCatalog>;
  ModelInstantiator(std::shared_ptr<ModelObjectRegistry> registry, std::shared_ptr<StructureCatalog> catalog)
      : registry_(std::move(registry)), catalog_(std::move(catalog)) {}

  engine::Task<std::vector<std::shared_ptr<engine::Object>>> InstantiateAsync(std::vector<LoadedAsset> assets,
                                                                             engine::CancellationToken token) override;

 private:
  std::shared_ptr<ModelObjectRegistry> registry_;
  std::shared_ptr<StructureCatalog> catalog_;
};

}  // namespace velmora
