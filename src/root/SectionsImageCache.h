#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "learning/IRemoteImageCache.h"
#include "sections/IRemoteImageCache.h"

namespace velmora {

// The section and story screens' pictures, through the learning
// subsystem's remote image cache (one cache, one disk folder for both).
class SectionsImageCache final : public sections::IRemoteImageCache {
 public:
  using Deps = engine::Inject<learning::IRemoteImageCache>;
  explicit SectionsImageCache(std::shared_ptr<learning::IRemoteImageCache> cache) : cache_(std::move(cache)) {}

  sections::TexturePtr TryGetCached(std::string_view address) override {
    sections::TexturePtr texture;
    if (address.empty() || !cache_->TryGetCached(address, texture)) return nullptr;
    return texture;
  }
  engine::Task<sections::TexturePtr> GetImageAsync(std::string address, engine::CancellationToken token) override {
    return cache_->GetImageAsync(std::move(address), token);
  }

 private:
  std::shared_ptr<learning::IRemoteImageCache> cache_;
};

}  // namespace velmora
