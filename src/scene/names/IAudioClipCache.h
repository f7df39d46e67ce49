#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/AudioClip.h"

namespace velmora {

// The shared cache of loaded audio clips by key; safe to use from the
// completions of asynchronous loads.
class IAudioClipCache {
 public:
  virtual ~IAudioClipCache() = default;

  virtual bool Contains(std::string_view key) const = 0;
  virtual std::shared_ptr<engine::AudioClip> Get(std::string_view key) const = 0;
  // Adds or replaces.
  virtual void Set(std::string_view key, std::shared_ptr<engine::AudioClip> clip) = 0;
  // Removes the entry and gives a live clip back to the content system.
  virtual void Remove(std::string_view key) = 0;
  virtual std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> Snapshot() const = 0;
};

}  // namespace velmora
