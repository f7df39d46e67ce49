/*
 * Supplies the fixed colours and names from which TransparentRecipe makes the built-in looks.
 */
#include "viewer/materials/HighlightMaterials.h"

#include "viewer/display/TransparentRecipe.h"

namespace velmora::HighlightMaterials {

std::shared_ptr<engine::Material> DefaultOverlay() {
  // Alpha 0.45 lets more show through than the 0.6 of the dim variants.
  return TransparentRecipe::Create(engine::Color(0.25f, 0.6f, 1.0f, 0.45f), "Highlight overlay");
}

std::shared_ptr<engine::Material> DefaultVariant(bool darkTheme) {
  return darkTheme ? TransparentRecipe::Create(engine::Color(0.07f, 0.07f, 0.07f, 0.6f), "Dim variant dark")
                   : TransparentRecipe::Create(engine::Color(0.93f, 0.94f, 0.95f, 0.6f), "Dim variant light");
}

}  // namespace velmora::HighlightMaterials
