#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "learning/IPartInstantiator.h"
#include "scene/services/IAssetInstantiator.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora::learning {

// Part sources into scene objects: objects already in the scene are
// activated and kept; templates go through the viewer's model instantiator,
// which copies them under the model root and binds their structure records.
class ModelPartInstantiator final : public IPartInstantiator, public std::enable_shared_from_this<ModelPartInstantiator> {
 public:
  using Deps = engine::Inject<IAssetInstantiator>;
  explicit ModelPartInstantiator(std::shared_ptr<IAssetInstantiator> assets) : assets_(std::move(assets)) {}

  engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> InstantiateAsync(
      std::vector<PartSource> sources, engine::CancellationToken token) override;

 private:
  std::shared_ptr<IAssetInstantiator> assets_;
};

}  // namespace velmora::learning
