#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundedCache.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/content/AsyncOperationHandle.h"

namespace velmora {

// Gallery textures loaded from the content system by key, one load kept per
// key until it is released: what the full-size image cache and the preview
// loader share. With limits, the loads kept are bounded by count and by the
// bytes of their pixels, and the oldest kept is released first (by order of
// loading, not of use).
class ContentTextureLoads {
 public:
  using Limits = engine::CacheLimits;
  // Keys that a load may not release to make room.
  using Spare = std::function<bool(const std::string&)>;
  // What a load ended with: the key's texture now kept (null when the load
  // failed, `error` then says why when it threw), whether this load is the
  // one kept, and the keys released to make room for it (oldest first).
  struct Outcome {
    std::shared_ptr<engine::Texture2D> texture;
    bool kept = false;
    std::string error;
    std::vector<std::string> released;
  };

  explicit ContentTextureLoads(Limits limits = {}) : operations_(limits) {}
  // New limits apply from the next load kept.
  void SetLimits(Limits limits) { operations_.SetLimits(limits); }

  // The texture of the key's kept, succeeded load, or null.
  std::shared_ptr<engine::Texture2D> Held(const std::string& key) const;
  // Loads the key's texture and keeps the load in place of an earlier one,
  // unless another load of the key completed meanwhile: then that texture is
  // answered and this load let go. A cancelled load is let go and the
  // cancellation thrown; a failed one is let go.
  engine::Task<Outcome> LoadAsync(std::string key, engine::CancellationToken token, Spare spare = {});
  // Lets go of the key's load; false when none was kept.
  bool Release(const std::string& key);
  void Clear();
  std::size_t Count() const { return operations_.Count(); }
  // The bytes of the kept textures' pixels.
  std::size_t Bytes() const { return operations_.Bytes(); }

 private:
  using Handle = engine::AsyncOperationHandle<std::shared_ptr<engine::Texture2D>>;
  using Operations = engine::BoundedCache<std::string, Handle>;
  static void ReleaseAll(std::vector<Operations::Entry> entries);

  Operations operations_;
};

}  // namespace velmora
