#pragma once

#include "scene/packages/IContentPackageDownloads.h"

namespace velmora {

// The stand-alone viewer's package downloads: nothing is ever missing, so a
// download is complete at once (the callback hears 1.0 first).
class NullContentPackageDownloads final : public IContentPackageDownloads {
 public:
  engine::Task<std::int64_t> GetDownloadSizeAsync(std::string) override { return engine::FromResult(std::int64_t{0}); }
  engine::Task<void> DownloadAsync(std::string, std::function<void(float)> progress, engine::CancellationToken) override {
    if (progress) progress(1.0f);
    return engine::CompletedTask();
  }
};

}  // namespace velmora
