/*
 * Turns rich text into positioned characters on stacked lines and answers cursor and hit queries
 * on the result. Lay first flattens the spans into one list with size, face and advance, then
 * fills lines from it, and last sets each line's top and the total size. Indices count UTF-16
 * units throughout, while points and positions share the layout's own coordinates, with y growing
 * downwards.
 */
#include "engine/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"

namespace engine {

namespace {

FontAtlas::Face FaceOf(bool bold, bool italic) {
  if (bold && italic) return FontAtlas::BoldItalic;
  if (bold) return FontAtlas::Bold;
  if (italic) return FontAtlas::Italic;
  return FontAtlas::Regular;
}

}  // namespace

TextLayout TextLayout::Lay(const ui::RichText& text, float fontSize, ui::FontStyle fontStyle,
                           ui::WhiteSpace whiteSpace, float maxWidth, FontAtlas& font,
                           const std::vector<std::size_t>* breakBefore) {
  bool baseBold = fontStyle == ui::FontStyle::Bold || fontStyle == ui::FontStyle::BoldAndItalic;
  bool baseItalic = fontStyle == ui::FontStyle::Italic || fontStyle == ui::FontStyle::BoldAndItalic;
  // Given break positions switch width wrapping off, as does an infinite, NaN or non-positive
  // width.
  bool wraps = !breakBefore && whiteSpace == ui::WhiteSpace::Normal && std::isfinite(maxWidth) && maxWidth > 0.0f;

  // Every character with its size and face, in order, breaks included.
  std::vector<Character> all;
  auto add = [&](std::string_view chunk, std::size_t start, const ui::RichTextStyle* style) {
    float size = style ? style->ResolveFontSize(fontSize) : fontSize;
    // Base and span styles add up: a bold base with an italic span gives bold italic, and a span
    // cannot remove the base style.
    auto face = FaceOf(baseBold || (style && style->bold), baseItalic || (style && style->italic));
    std::size_t offset = 0, index = start;
    while (offset < chunk.size()) {
      char32_t c = text::DecodeNext(chunk, offset);
      Character ch;
      ch.code = c;
      ch.index = index;
      ch.size = size;
      ch.face = face;
      ch.style = style;
      ch.advance = c == U'\n' ? 0.0f : font.Advance(c, face) * size;
      all.push_back(ch);
      // Characters beyond the 16-bit range take a surrogate pair, so a letter, an emoji and a
      // letter get indices 0, 1 and 3.
      index += c >= 0x10000 ? 2 : 1;
    }
  };
  if (text.Spans().empty()) {
    add(text.PlainText(), 0, nullptr);
  } else {
    for (const auto& span : text.Spans()) add(span.text, span.start, &span.style);
  }

  TextLayout layout;
  auto newLine = [&](std::size_t first) {
    Line line;
    line.firstIndex = first;
    line.endIndex = first;
    // Starting from the base font gives empty lines a height, including the one after a final line
    // break.
    line.height = fontSize * font.LineHeight();
    line.ascent = fontSize * font.Ascent();
    layout.lines.push_back(line);
  };
  newLine(0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    Character ch = all[i];
    Line* line = &layout.lines.back();
    if (ch.code == U'\n') {
      // The break belongs to neither line: in "ab\nc" the first line ends at 2 and the next starts
      // at 3.
      line->endIndex = ch.index;
      newLine(ch.index + 1);
      continue;
    }
    // A line that is still empty already starts here, so a position right after a line break adds
    // no blank line.
    if (breakBefore && !line->characters.empty() &&
        std::find(breakBefore->begin(), breakBefore->end(), ch.index) != breakBefore->end()) {
      line->endIndex = ch.index;
      newLine(ch.index);
      // Adding a line can move the vector's storage, so the pointer is fetched again.
      line = &layout.lines.back();
    }
    // Spaces may hang over the edge, and the first character of a line is accepted however wide,
    // so every line makes progress.
    if (wraps && !line->characters.empty() && line->width + ch.advance > maxWidth && ch.code != U' ') {
      // Break after the last space of the line, or before this character.
      std::size_t cut = line->characters.size();
      // With advances of 10 and a width of 50, "ab cdef" overflows at e. The cut falls at 3, c and
      // d move down, and e follows them at x 20.
      for (std::size_t k = line->characters.size(); k-- > 0;) {
        if (line->characters[k].code == U' ') {
          cut = k + 1;
          break;
        }
      }
      std::vector<Character> moved(line->characters.begin() + static_cast<std::ptrdiff_t>(cut),
                                   line->characters.end());
      line->characters.resize(cut);
      // If nothing moves, the new line starts with the current character, as when a long word is
      // split.
      std::size_t first = moved.empty() ? ch.index : moved.front().index;
      line->endIndex = first;
      newLine(first);
      line = &layout.lines.back();
      for (auto& m : moved) {
        m.x = line->width;
        line->width += m.advance;
        line->characters.push_back(m);
      }
    }
    ch.x = line->width;
    line->width += ch.advance;
    line->height = std::max(line->height, ch.size * font.LineHeight());
    line->ascent = std::max(line->ascent, ch.size * font.Ascent());
    line->characters.push_back(ch);
    line->endIndex = ch.index + (ch.code >= 0x10000 ? 2 : 1);
  }
  float top = 0.0f;
  for (auto& line : layout.lines) {
    // Trailing spaces of a wrapped line take no room.
    float width = line.width;
    for (auto it = line.characters.rbegin(); it != line.characters.rend() && it->code == U' '; ++it) width -= it->advance;
    line.width = std::max(0.0f, width);
    line.top = top;
    top += line.height;
    layout.size.x = std::max(layout.size.x, line.width);
  }
  layout.size.y = top;
  return layout;
}

// Points above the text use the first line and points below it the last.
int TextLayout::CursorIndexAt(Vector2 point) const {
  if (lines.empty()) return 0;
  const Line* line = &lines.back();
  for (const auto& candidate : lines) {
    if (point.y < candidate.top + candidate.height) {
      line = &candidate;
      break;
    }
  }
  for (const auto& ch : line->characters) {
    // The middle of a character divides its two sides: at x 20 with advance 10, 24 gives its own
    // index and 25 goes on to the next.
    if (point.x < ch.x + ch.advance * 0.5f) return static_cast<int>(ch.index);
  }
  return static_cast<int>(line->endIndex);
}

int TextLayout::CharacterIndexAt(Vector2 point) const {
  for (const auto& line : lines) {
    // Unlike the cursor query, this does not snap to the nearest line or character; start edges
    // count as inside and end edges as outside.
    if (point.y < line.top || point.y >= line.top + line.height) continue;
    for (const auto& ch : line.characters) {
      if (point.x >= ch.x && point.x < ch.x + ch.advance) return static_cast<int>(ch.index);
    }
  }
  return -1;
}

// Needs at least one line, which Lay guarantees.
Vector2 TextLayout::CursorPosition(std::size_t index, const Line** found) const {
  const Line* line = &lines.front();
  for (const auto& candidate : lines) {
    // The last line starting at or before the index wins, so a cursor at a wrap point stands at
    // the start of the lower line.
    if (index >= candidate.firstIndex) line = &candidate;
  }
  if (found) *found = line;
  for (const auto& ch : line->characters) {
    // An index inside a surrogate pair lands on the next character; one past the last character
    // falls through to the line's end.
    if (ch.index >= index) return {ch.x, line->top};
  }
  float end = line->characters.empty() ? 0.0f : line->characters.back().x + line->characters.back().advance;
  return {end, line->top};
}

}  // namespace engine
