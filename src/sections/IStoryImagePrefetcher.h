#pragma once

#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "sections/StoryRecords.h"

namespace velmora::sections {

// Fetches the pictures of the enabled stories into the image cache before the
// stories screen opens, for one language. Never fails because of a picture.
class IStoryImagePrefetcher {
 public:
  virtual ~IStoryImagePrefetcher() = default;
  virtual engine::Task<void> PrefetchAsync(StoriesConfig stories, std::string languageCode,
                                           engine::CancellationToken token = {}) = 0;
};

}  // namespace velmora::sections
