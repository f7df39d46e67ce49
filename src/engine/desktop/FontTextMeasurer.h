#pragma once

#include <memory>

#include "engine/desktop/FontAtlas.h"
#include "engine/ui/ITextMeasurer.h"

namespace engine {

// Measures UI texts with the window's font (TextLayout), so that the layout
// pass sizes texts as they are drawn. The desktop front-end gives it to
// every panel.
class FontTextMeasurer final : public ui::ITextMeasurer {
 public:
  explicit FontTextMeasurer(FontAtlas& font) : font_(font) {}

  Vector2 Measure(std::string_view plainText, const ui::TextLayoutParams& params, float maxWidth) override;
  int CursorIndexAtPoint(std::string_view plainText, const ui::TextLayoutParams& params, float maxWidth,
                         Vector2 point) override;
  int CharacterIndexAtPoint(std::string_view plainText, const ui::TextLayoutParams& params, float maxWidth,
                            Vector2 point) override;

 private:
  FontAtlas& font_;
};

}  // namespace engine
