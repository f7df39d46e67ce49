#pragma once

#include <mutex>

#include "scene/names/IAudioClipCache.h"

namespace velmora {

// A clip loaded once is often cached under two keys (the key asked for and
// its address); it goes back to the content system only when its last
// entry is removed.
class AudioClipCache : public IAudioClipCache {
 public:
  bool Contains(std::string_view key) const override;
  std::shared_ptr<engine::AudioClip> Get(std::string_view key) const override;
  void Set(std::string_view key, std::shared_ptr<engine::AudioClip> clip) override;
  void Remove(std::string_view key) override;
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> Snapshot() const override;

 private:
  bool Holds(const std::shared_ptr<engine::AudioClip>& clip) const;

  mutable std::mutex gate_;
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
};

}  // namespace velmora
