/*
 * Turns the scaling mode, screen size and DPI into pixels per panel unit, with the scale
 * multiplied in for every mode.
 */
#include "engine/ui/PanelSettings.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float PanelSettings::ScaleFactor(Vector2 screenSize, float dpi) const {
  float factor = 1.0f;
  switch (scaleMode_) {
    case PanelScaleMode::ConstantPixelSize: factor = 1.0f; break;
    case PanelScaleMode::ConstantPhysicalSize: {
      float screenDpi = dpi > 0 ? dpi : fallbackDpi_;
      factor = referenceDpi_ > 0 ? screenDpi / referenceDpi_ : 1.0f;
      break;
    }
    case PanelScaleMode::ScaleWithScreenSize: {
      if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) break;
      float wr = screenSize.x / referenceResolution_.x;
      float hr = screenSize.y / referenceResolution_.y;
      switch (matchMode_) {
        case PanelScreenMatchMode::MatchWidthOrHeight:
          // Blending the logarithms gives a geometric mean: ratios 2 and 0.5 at match 0.5 give 1,
          // where a linear blend would give 1.25.
          factor = std::exp(std::log(wr) + (std::log(hr) - std::log(wr)) * match_);
          break;
        case PanelScreenMatchMode::Expand: factor = std::min(wr, hr); break;
        case PanelScreenMatchMode::Shrink: factor = std::max(wr, hr); break;
      }
      break;
    }
  }
  factor *= scale_;
  // Zero, negative, infinite and NaN results become 1, so the returned factor is always positive
  // and finite.
  return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

}  // namespace engine::ui
