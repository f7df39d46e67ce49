#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Highlight materials of the 3D viewer: what the selection, the scene model,
// the lessons and the quiz call.
class IMaterialVariantService {
 public:
  virtual ~IMaterialVariantService() = default;

  // Highlights one structure.
  virtual void ApplyHighlight(const std::shared_ptr<engine::GameObject>& target) = 0;
  // Highlights several structures at once (after restoring everything).
  virtual void ApplyHighlightAll(const std::vector<std::shared_ptr<engine::GameObject>>& targets) = 0;
  // Puts back, on every renderer it changed, the shared materials it had
  // replaced with highlight variants.
  virtual void RestoreAll() = 0;
};

}  // namespace velmora
