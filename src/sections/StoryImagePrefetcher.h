#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "sections/IRemoteImageCache.h"
#include "sections/IStoryImagePrefetcher.h"

namespace velmora::sections {

// Prefetches story pictures: the entry's address and the current language's
// variant address of every enabled story, each once (ignoring case), only
// web addresses and backend paths ("/..." but not "//..."), all at once.
class StoryImagePrefetcher final : public IStoryImagePrefetcher {
 public:
  using Deps = engine::Inject<IRemoteImageCache, ILogService>;
  StoryImagePrefetcher(std::shared_ptr<IRemoteImageCache> images, std::shared_ptr<ILogService> log);

  engine::Task<void> PrefetchAsync(StoriesConfig stories, std::string languageCode,
                                   engine::CancellationToken token = {}) override;

  static std::vector<std::string> CollectUrls(const StoriesConfig& stories, std::string_view languageCode);

 private:
  engine::Task<bool> LoadOneAsync(std::string address, engine::CancellationToken token);

  std::shared_ptr<IRemoteImageCache> images_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora::sections
