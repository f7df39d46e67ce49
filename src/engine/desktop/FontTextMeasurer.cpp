/*
 * Answers each query by laying the text out anew with TextLayout and the shared font, then taking
 * the layout's size or looking up a point in it. No layout is kept between calls.
 */
#include "engine/desktop/FontTextMeasurer.h"

#include "engine/desktop/TextLayout.h"

namespace engine {

Vector2 FontTextMeasurer::Measure(std::string_view plainText, const ui::TextLayoutParams& params, float maxWidth) {
  auto text = ui::RichText::Plain(plainText);
  return TextLayout::Lay(text, params.fontSize, params.fontStyle, params.whiteSpace, maxWidth, font_).size;
}

// The lookup depends on where lines break, so the parameters and maxWidth must be those the text
// was measured with.
int FontTextMeasurer::CursorIndexAtPoint(std::string_view plainText, const ui::TextLayoutParams& params,
                                         float maxWidth, Vector2 point) {
  auto text = ui::RichText::Plain(plainText);
  return TextLayout::Lay(text, params.fontSize, params.fontStyle, params.whiteSpace, maxWidth, font_)
      .CursorIndexAt(point);
}

int FontTextMeasurer::CharacterIndexAtPoint(std::string_view plainText, const ui::TextLayoutParams& params,
                                            float maxWidth, Vector2 point) {
  auto text = ui::RichText::Plain(plainText);
  return TextLayout::Lay(text, params.fontSize, params.fontStyle, params.whiteSpace, maxWidth, font_)
      .CharacterIndexAt(point);
}

}  // namespace engine
