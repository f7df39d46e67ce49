#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Effects of newly placed pins.
class IPinEffects {
 public:
  virtual ~IPinEffects() = default;
  virtual void FadeInPins(const std::vector<std::shared_ptr<engine::GameObject>>& pins, float stagger,
                          float duration) = 0;
};

}  // namespace velmora
