#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/scene/AudioClip.h"

namespace velmora {

// Sound kinds: bit values of the sound-kind mask setting.
struct SoundKinds {
  static constexpr int kName = 1;         // the spoken name
  static constexpr int kDescription = 2;  // the spoken description
};

// Lookup names of structure objects and their spoken-name clips.
class IStructureNameResolver {
 public:
  virtual ~IStructureNameResolver() = default;

  // The clips of the kinds (bits of SoundKinds) for the current language, in
  // key order; missing clips are left out. Empty for a null structure or
  // kinds 0.
  virtual engine::Task<std::vector<std::shared_ptr<engine::AudioClip>>> LoadStructureClipsAsync(
      std::shared_ptr<engine::GameObject> structure, int kinds, engine::CancellationToken token) = 0;
  // The clip keys: lookup name + kind infix + language, kind 1 first.
  virtual std::vector<std::string> EnumerateClipKeys(const engine::GameObject& structure, int kinds) = 0;
  // The stable name under which the structure's texts and sounds are found.
  virtual std::string ResolveLookupName(const engine::GameObject& structure) = 0;
};

}  // namespace velmora
