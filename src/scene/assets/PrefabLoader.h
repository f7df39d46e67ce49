#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "scene/assets/IPrefabCache.h"

namespace velmora {

// Loads one scene object template by key through the content system and
// caches it; callers asking for a key whose load is running share that
// load. Runs on the main thread, where the content system lives.
class PrefabLoader : public std::enable_shared_from_this<PrefabLoader> {
 public:
  using Deps = engine::Inject<IPrefabCache>;
  explicit PrefabLoader(std::shared_ptr<IPrefabCache> cache);

  // A key the content system does not list, or a failed load, faults the
  // task (and a later call tries again).
  engine::Task<std::shared_ptr<engine::Prefab>> LoadPrefabAsync(const std::string& key,
                                                                engine::CancellationToken token = {});
  std::size_t LoadsInProgress() const { return running_.size(); }

 private:
  engine::Task<std::shared_ptr<engine::Prefab>> LoadAsync(std::string key);

  std::shared_ptr<IPrefabCache> cache_;
  std::unordered_map<std::string, engine::Task<std::shared_ptr<engine::Prefab>>> running_;
};

}  // namespace velmora
