#pragma once

#include "scene/parts/IStructurePartLoader.h"

namespace velmora {

// The stand-alone viewer's part loader: the whole start content is loaded
// at once, so there is nothing to load ahead or to unload.
class NullStructurePartLoader final : public IStructurePartLoader {
 public:
  engine::Task<void> EnsurePartLoadedAsync(std::string, engine::CancellationToken) override {
    return engine::CompletedTask();
  }
  void UnloadPartsExcept(const std::vector<std::string>&) override {}
};

}  // namespace velmora
