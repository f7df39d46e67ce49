#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Runs the fade-in of newly placed pins (a scene component).
class IPinFadeRunner {
 public:
  virtual ~IPinFadeRunner() = default;
  // Fades the pins in one after another: pin i starts i x step seconds after
  // the first (step = stagger / (count - 1), 0 for a single pin) and takes
  // `duration` seconds.
  virtual void FadeIn(const std::vector<std::shared_ptr<engine::GameObject>>& pins, float stagger,
                      float duration) = 0;
};

}  // namespace velmora
