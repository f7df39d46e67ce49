#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "learning/IPartSourceResolver.h"
#include "scene/assets/IAssetBatchLoader.h"
#include "viewer/ISceneObjectRegistry.h"

namespace velmora::learning {

// Part sources of the loaded model: an object of that exact name under the
// model root, else a template loaded before, else the templates the content
// system holds under the name (one load per name at a time). A name the
// content catalogues do not list is no part: nothing, not a failure.
class ContentPartSourceResolver final : public IPartSourceResolver,
                                        public std::enable_shared_from_this<ContentPartSourceResolver> {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry, IAssetBatchLoader>;
  ContentPartSourceResolver(std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<IAssetBatchLoader> assets);

  engine::Task<std::optional<PartSource>> ResolveAsync(std::string name, engine::CancellationToken token) override;

 private:
  static bool IsListed(const std::string& name);
  engine::Task<std::shared_ptr<engine::Object>> LoadTemplateAsync(std::string name);

  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<IAssetBatchLoader> assets_;
  std::unordered_map<std::string, std::shared_ptr<engine::Object>> cache_;
  std::unordered_map<std::string, engine::Task<std::shared_ptr<engine::Object>>> running_;
};

}  // namespace velmora::learning
