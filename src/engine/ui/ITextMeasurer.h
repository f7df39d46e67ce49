#pragma once

#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/ui/StyleValues.h"

namespace engine::ui {

// How a text is set: the inputs a measurer needs besides the text.
struct TextLayoutParams {
  float fontSize = 12.0f;
  FontStyle fontStyle = FontStyle::Normal;
  WhiteSpace whiteSpace = WhiteSpace::Normal;
};

// Measures texts for the layout pass and maps points to characters. The
// headless engine uses ApproximateTextMeasurer; the desktop front-end
// installs one backed by its fonts (Panel::SetTextMeasurer).
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // The size of the plain text, wrapped at maxWidth when white space is
  // normal (NaN: no limit). Line breaks ("\n") always break.
  virtual Vector2 Measure(std::string_view plainText, const TextLayoutParams& params, float maxWidth) = 0;
  // For a point relative to the text's top-left corner, with the same
  // wrapping: the UTF-16 index of the nearest character boundary (where a
  // cursor goes), and of the character under the point (-1 when none).
  virtual int CursorIndexAtPoint(std::string_view plainText, const TextLayoutParams& params, float maxWidth,
                                 Vector2 point) = 0;
  virtual int CharacterIndexAtPoint(std::string_view plainText, const TextLayoutParams& params, float maxWidth,
                                    Vector2 point) = 0;
};

}  // namespace engine::ui
