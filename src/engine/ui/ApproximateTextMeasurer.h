#pragma once

#include <memory>

#include "engine/ui/ITextMeasurer.h"

namespace engine::ui {

// A font-free measurer: every character advances half the font size (wide
// East Asian characters a whole one), lines are 1.2 font sizes high, and
// normal white space wraps greedily at spaces. Deterministic, so that layout
// tests know their numbers.
class ApproximateTextMeasurer final : public ITextMeasurer {
 public:
  static constexpr float kAdvance = 0.5f;
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kLineHeight = 1.2f;

  Vector2 Measure(std::string_view plainText, const TextLayoutParams& params, float maxWidth) override;
  int CursorIndexAtPoint(std::string_view plainText, const TextLayoutParams& params, float maxWidth,
                         Vector2 point) override;
  int CharacterIndexAtPoint(std::string_view plainText, const TextLayoutParams& params, float maxWidth,
                            Vector2 point) override;

  // The measurer elements use when their panel has none (or they have no panel).
  static const std::shared_ptr<ITextMeasurer>& Shared();
};

}  // namespace engine::ui
