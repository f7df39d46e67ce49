#pragma once

#include <memory>
#include <mutex>

#include "app/logging/ILogService.h"
#include "engine/scene/content/AsyncOperationHandle.h"
#include "engine/core/Container.h"
#include "scene/assets/IAssetLoader.h"
#include "scene/names/IAudioClipCache.h"
#include "scene/names/IStructureNameMap.h"

namespace velmora {

// Loads a clip by key: from the cache (under the key, or under the address
// the name map gives it), else from the content system at that address; a
// loaded clip is cached under both. A failed load is logged as a warning and
// thrown; a load whose token was cancelled meanwhile is released and ends
// as cancelled. A loaded clip stays loaded until the clip cache removes its
// last entry.
class AssetLoader : public IAssetLoader, public std::enable_shared_from_this<AssetLoader> {
 public:
  using Deps = engine::Inject<IAudioClipCache, IStructureNameMap, ILogService>;
  AssetLoader(std::shared_ptr<IAudioClipCache> cache, std::shared_ptr<IStructureNameMap> names,
              std::shared_ptr<ILogService> log);

  engine::Task<std::shared_ptr<engine::AudioClip>> LoadAsync(std::string key, engine::CancellationToken token) override;

 private:
  std::shared_ptr<IAudioClipCache> cache_;
  std::shared_ptr<IStructureNameMap> names_;
  std::shared_ptr<ILogService> log_;
  std::mutex gate_;
  // The loads of the cached clips: the content system gives a clip back
  // (the clip cache's Remove) through the load that holds it.
  std::vector<engine::AsyncOperationHandle<std::shared_ptr<engine::AudioClip>>> held_;
};

}  // namespace velmora
