#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/AsyncOperationHandle.h"
#include "learning/IPartSourceResolver.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora::learning {

// Part sources of the loaded model: an object of that exact name under the
// model root, else a template loaded before, else the template the content
// system holds under the name (one load per name at a time). A name the
// content catalogues do not list is no part: nothing, not a failure.
//
// A loaded template stays, with the content operation that holds it, until
// ReleaseExcept lets it go (the lessons do when they start and stop and as
// their preload window moves on); the content system then unloads it.
// Objects made from it keep what they use.
class ContentPartSourceResolver final : public IPartSourceResolver,
                                        public std::enable_shared_from_this<ContentPartSourceResolver> {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry>;
  explicit ContentPartSourceResolver(std::shared_ptr<ISceneObjectRegistry> objects);
  ~ContentPartSourceResolver() override;

  engine::Task<std::optional<PartSource>> ResolveAsync(std::string name, engine::CancellationToken token) override;
  void ReleaseExcept(const std::vector<std::string>& keepNames) override;

  std::size_t HeldCount() const { return cache_.size(); }

 private:
  using Handle = engine::AsyncOperationHandle<std::vector<std::shared_ptr<engine::Prefab>>>;
  struct Held {
    std::shared_ptr<engine::Object> asset;
    Handle handle;
  };
  template <class V>
  using KeyMap = std::unordered_map<std::string, V, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  static bool IsListed(const std::string& name);
  engine::Task<std::shared_ptr<engine::Object>> LoadTemplateAsync(std::string name);

  std::shared_ptr<ISceneObjectRegistry> objects_;
  KeyMap<Held> cache_;
  KeyMap<engine::Task<std::shared_ptr<engine::Object>>> running_;
};

}  // namespace velmora::learning
