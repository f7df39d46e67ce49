#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/StyleValues.h"

namespace engine {

// Rich text set into lines with the UI font: each character placed at its
// pen position (x from the line's start, in the text's units), lines
// stacked from the top. Normal white space wraps greedily at spaces (a word
// longer than the width breaks between characters); "\n" always breaks.
// The UI's text measurer and its renderer both use it, so what is drawn is
// what the layout measured.
struct TextLayout {
  struct Character {
    char32_t code = 0;
    std::size_t index = 0;  // UTF-16 index in the plain text
    float x = 0.0f;
    float advance = 0.0f;
    float size = 12.0f;
    FontAtlas::Face face = FontAtlas::Regular;
    const ui::RichTextStyle* style = nullptr;  // the span's look (null: plain)
  };
  struct Line {
    float top = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
    float width = 0.0f;
    std::size_t firstIndex = 0;  // UTF-16 index of the line's first character
    std::size_t endIndex = 0;    // one past its last (a break's index)
    std::vector<Character> characters;
  };

  std::vector<Line> lines;
  Vector2 size;

  // `text` must outlive the layout (characters point at its spans' styles).
  // With `breakBefore`, lines break before those UTF-16 indices (and at line
  // breaks) instead of by width: rich text drawn on the lines its plain text
  // was measured on.
  static TextLayout Lay(const ui::RichText& text, float fontSize, ui::FontStyle fontStyle, ui::WhiteSpace whiteSpace,
                        float maxWidth, FontAtlas& font, const std::vector<std::size_t>* breakBefore = nullptr);

  // The nearest cursor position (UTF-16 index) to a point; the character
  // under a point, or -1.
  int CursorIndexAt(Vector2 point) const;
  int CharacterIndexAt(Vector2 point) const;
  // Where the cursor before a UTF-16 index stands: x and the line.
  Vector2 CursorPosition(std::size_t index, const Line** line = nullptr) const;
};

}  // namespace engine
