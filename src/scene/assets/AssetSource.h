#pragma once

#include <exception>
#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "scene/assets/IAssetSource.h"

namespace velmora {

// Loads all templates at the text's address (the label alone when the
// address is not listed), keeping those whose names pass the key's side
// rule. A failure other than an unlisted address is logged as an error and
// thrown; leaving the player gives an empty result.
class AssetSource : public IAssetSource, public std::enable_shared_from_this<AssetSource> {
 public:
  using Deps = engine::Inject<ILogService>;
  explicit AssetSource(std::shared_ptr<ILogService> log);

  engine::Task<std::vector<LoadedAsset>> LoadAsync(std::string asset, engine::CancellationToken token) override;

 private:
  std::shared_ptr<ILogService> log_;
};

// Whether the player runs (the runtime has not been asked to quit).
bool PlayerIsRunning();
// The message of a content operation's failure, for the log.
std::string DescribeFailure(const std::exception_ptr& error);

}  // namespace velmora
