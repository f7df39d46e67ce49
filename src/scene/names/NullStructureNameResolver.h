#pragma once

#include "scene/names/IStructureNameResolver.h"

namespace velmora {

// The stand-alone viewer's name resolver: it has no sound packages, so a
// structure has no clips, no clip keys and no lookup name.
class NullStructureNameResolver final : public IStructureNameResolver {
 public:
  engine::Task<std::vector<std::shared_ptr<engine::AudioClip>>> LoadStructureClipsAsync(
      std::shared_ptr<engine::GameObject>, int, engine::CancellationToken) override {
    return engine::FromResult(std::vector<std::shared_ptr<engine::AudioClip>>{});
  }
  std::vector<std::string> EnumerateClipKeys(const engine::GameObject&, int) override { return {}; }
  std::string ResolveLookupName(const engine::GameObject&) override { return {}; }
};

}  // namespace velmora
