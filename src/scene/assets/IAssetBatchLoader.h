#pragma once

#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "scene/assets/LoadedAsset.h"
#include "scene/assets/Progress.h"

namespace velmora {

// Loads the scene object templates that make up one piece of content; each
// asset is named by an asset text ('label:key' or a bare label, AssetKeyText).
class IAssetBatchLoader {
 public:
  virtual ~IAssetBatchLoader() = default;

  // An explicit list, at most 25 texts at a time; progress is the share of
  // texts done.
  virtual engine::Task<std::vector<LoadedAsset>> LoadListAsync(std::vector<std::string> assets,
                                                               ProgressPtr<float> progress,
                                                               engine::CancellationToken token) = 0;
  // Every template behind one text.
  virtual engine::Task<std::vector<LoadedAsset>> LoadOneAsync(std::string asset, ProgressPtr<float> progress,
                                                              engine::CancellationToken token) = 0;
  // Every template behind the texts, all loads at once, followed frame by
  // frame: progress runs 0 to 0.1 while addresses resolve, to 0.95 while
  // templates load, then 1; status tells how many templates are loaded.
  virtual engine::Task<std::vector<LoadedAsset>> LoadByKeysAsync(std::vector<std::string> keys,
                                                                 ProgressPtr<float> progress,
                                                                 ProgressPtr<std::string> status,
                                                                 engine::CancellationToken token) = 0;
  // Whether this loader has loaded every template behind the texts.
  virtual engine::Task<bool> AreLoadedAsync(std::vector<std::string> keys, engine::CancellationToken token) = 0;
};

}  // namespace velmora
