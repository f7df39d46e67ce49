#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Highlights picked structures by swapping renderers' shared-material
// arrays: either the rest of the model wears variant materials (the variant
// look) or the highlighted structure gets an overlay material slot (the
// overlay look). Every change is remembered and undone exactly.
class IMaterialVariantService {
 public:
  virtual ~IMaterialVariantService() = default;

  // Highlights one structure: the variant look on every other part of the
  // model when the render toggle is on, else the overlay on the structure.
  virtual void ApplyHighlight(const std::shared_ptr<engine::GameObject>& target) = 0;
  // Takes both looks off one live object; answers whether it wore the overlay.
  virtual bool RestoreHighlight(const std::shared_ptr<engine::GameObject>& target) = 0;
  // The render toggle setting: whether highlights use the variant look.
  virtual bool VariantsEnabled() = 0;
  // Highlights several structures, following the render toggle.
  virtual void ApplyHighlightAll(const std::vector<std::shared_ptr<engine::GameObject>>& targets) = 0;
  // Puts back, on every renderer it changed, the shared materials it had
  // replaced with highlight variants, and takes every overlay off.
  virtual void RestoreAll() = 0;
  // Highlights several structures with the variant look whatever the render
  // toggle says.
  virtual void ApplyGroupHighlight(const std::vector<std::shared_ptr<engine::GameObject>>& targets) = 0;
};

}  // namespace velmora
