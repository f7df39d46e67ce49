#pragma once

#include <memory>

#include "engine/scene/Material.h"

namespace velmora {

// The built-in highlight materials, for a scene that assigns none: a
// translucent blue overlay, and variants that dim the rest of the model (a
// light grey for the light theme, a dark grey for the dark theme codes).
namespace HighlightMaterials {

std::shared_ptr<engine::Material> DefaultOverlay();
std::shared_ptr<engine::Material> DefaultVariant(bool darkTheme);

}  // namespace HighlightMaterials

}  // namespace velmora
