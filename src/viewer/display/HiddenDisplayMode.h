#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "scene/services/IDisplayMode.h"

namespace velmora {

// The isolation look that hides the parts of the model that are not kept:
// every direct child of the root except the kept ones is deactivated, and
// Restore gives each its own earlier active flag back. Colliders, renderers
// and descendants are not touched.
class HiddenDisplayMode : public IDisplayMode {
 public:
  static constexpr int kMode = 0;

  int Mode() const override { return kMode; }
  void Apply(engine::Transform& root, const std::vector<std::shared_ptr<engine::GameObject>>& kept) override;
  void Restore(engine::Transform* root) override;

 private:
  std::unordered_map<std::shared_ptr<engine::GameObject>, bool> activeStates_;
};

}  // namespace velmora
