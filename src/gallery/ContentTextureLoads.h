#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/content/AsyncOperationHandle.h"

namespace velmora {

// Gallery textures loaded from the content system by key, one load kept per
// key until it is released: what the full-size image cache and the preview
// loader share.
class ContentTextureLoads {
 public:
  // What a load ended with: the key's texture now kept (null when the load
  // failed, `error` then says why when it threw), and whether this load is
  // the one kept.
  struct Outcome {
    std::shared_ptr<engine::Texture2D> texture;
    bool kept = false;
    std::string error;
  };

  // The texture of the key's kept, succeeded load, or null.
  std::shared_ptr<engine::Texture2D> Held(const std::string& key) const;
  // Loads the key's texture and keeps the load in place of an earlier one,
  // unless another load of the key completed meanwhile: then that texture is
  // answered and this load let go. A cancelled load is let go and the
  // cancellation thrown; a failed one is let go.
  engine::Task<Outcome> LoadAsync(std::string key, engine::CancellationToken token);
  // Lets go of the key's load; false when none was kept.
  bool Release(const std::string& key);
  void Clear();
  std::size_t Count() const { return operations_.size(); }

 private:
  using Handle = engine::AsyncOperationHandle<std::shared_ptr<engine::Texture2D>>;

  std::map<std::string, Handle> operations_;
};

}  // namespace velmora
