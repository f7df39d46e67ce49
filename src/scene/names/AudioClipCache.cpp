/*
 * Guards one map of shared clips with one mutex, which each method takes for its own access to the
 * map. Two calls in a row are not atomic together, so Get may give null after Contains gave true.
 * Remove takes its entry out first and then asks Holds whether another key still has the same
 * clip.
 */
#include "scene/names/AudioClipCache.h"

#include "engine/scene/content/ContentSystem.h"

namespace velmora {

bool AudioClipCache::Contains(std::string_view key) const {
  std::lock_guard lock(gate_);
  return clips_.contains(std::string(key));
}

std::shared_ptr<engine::AudioClip> AudioClipCache::Get(std::string_view key) const {
  std::lock_guard lock(gate_);
  auto found = clips_.find(std::string(key));
  return found == clips_.end() ? nullptr : found->second;
}

void AudioClipCache::Set(std::string_view key, std::shared_ptr<engine::AudioClip> clip) {
  std::lock_guard lock(gate_);
  clips_.insert_or_assign(std::string(key), std::move(clip));
}

void AudioClipCache::Remove(std::string_view key) {
  // Declared outside the inner block so that Holds and Release run after the lock is dropped;
  // Holds locks gate_ itself, and a std::mutex must not be locked twice by one thread.
  std::shared_ptr<engine::AudioClip> removed;
  {
    std::lock_guard lock(gate_);
    auto found = clips_.find(std::string(key));
    if (found == clips_.end()) return;
    removed = std::move(found->second);
    clips_.erase(found);
  }
  // The same clip may still be cached under its address or its key.
  if (engine::IsAlive(removed) && !Holds(removed)) engine::ContentSystem::Release(removed);
}

bool AudioClipCache::Holds(const std::shared_ptr<engine::AudioClip>& clip) const {
  std::lock_guard lock(gate_);
  for (const auto& [key, cached] : clips_) {
    if (cached == clip) return true;
  }
  return false;
}

std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> AudioClipCache::Snapshot() const {
  std::lock_guard lock(gate_);
  return clips_;
}

}  // namespace velmora
