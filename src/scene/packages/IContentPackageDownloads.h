#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"

namespace velmora {

// Downloads of content packages by content key, for the package switches
// of the viewer.
class IContentPackageDownloads {
 public:
  virtual ~IContentPackageDownloads() = default;

  // The bytes still to download for the key (0 when everything is present).
  virtual engine::Task<std::int64_t> GetDownloadSizeAsync(std::string key) = 0;
  // Downloads the key's packages, reporting the fraction done (0 to 1) to
  // the callback when one is given.
  virtual engine::Task<void> DownloadAsync(std::string key, std::function<void(float)> progress,
                                           engine::CancellationToken token) = 0;
};

}  // namespace velmora
