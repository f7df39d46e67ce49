/*
 * Estimates text size and maps points to characters by arithmetic on code points, without a font.
 * BreakLines does the shared work: measuring and both hit tests run it afresh on the decoded text,
 * so they agree on line breaks when given the same parameters and width limit. Nothing is kept
 * between calls. Indexes stay in code points until the end, when Utf16Index turns them into the
 * UTF-16 units that callers receive.
 */
#include "engine/ui/ApproximateTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Text.h"

namespace engine::ui {

namespace {

// A line wrapped at a space ends before it and the next begins after it, so that space belongs to
// neither line nor to either width.
struct Line {
  std::size_t begin = 0;  // code point indexes [begin, end)
  std::size_t end = 0;
  float width = 0.0f;
};

// With font size 10, a Latin letter advances 5 and U+4E00, inside the second range, advances 10.
float Advance(char32_t c, float fontSize) {
  bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
              (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
  return fontSize * (wide ? ApproximateTextMeasurer::kWideAdvance : ApproximateTextMeasurer::kAdvance);
}

// Returns at least one line, even for empty text, which LineAt relies on. A NaN maxWidth means no
// limit. Line feeds break in any white space mode.
std::vector<Line> BreakLines(const std::u32string& text, const TextLayoutParams& params, float maxWidth) {
  std::vector<Line> lines;
  bool wrap = params.whiteSpace == WhiteSpace::Normal && !std::isnan(maxWidth);
  std::size_t i = 0;
  while (true) {
    // One paragraph up to the next line feed.
    std::size_t end = text.find(U'\n', i);
    if (end == std::u32string::npos) end = text.size();
    Line line{i, i, 0.0f};
    std::size_t lastBreak = std::u32string::npos;  // index of the last space in the line
    float widthAtBreak = 0.0f;
    for (std::size_t k = i; k < end; ++k) {
      char32_t c = text[k];
      float advance = Advance(c, params.fontSize);
      // With font size 10 and maxWidth 20, "aa bb" reaches 20 at the first b and still fits; the
      // second b would make 25, so "aa" is stored with width 10 and "bb" starts the next line. The
      // small tolerance keeps rounding from wrapping text in a box of exactly its own width. A
      // word with no space before it on the line runs past the limit, and a space never causes a
      // break.
      if (wrap && c != U' ' && line.width + advance > maxWidth + 1e-3f && lastBreak != std::u32string::npos) {
        // Break after the last space; the space itself takes no room.
        lines.push_back({line.begin, lastBreak, widthAtBreak});
        line.begin = lastBreak + 1;
        line.width = 0.0f;
        // Characters between the break and k were counted on the old line, so they are measured
        // again here; the advance of k itself is added below.
        for (std::size_t m = line.begin; m < k; ++m) line.width += Advance(text[m], params.fontSize);
        lastBreak = std::u32string::npos;
      }
      if (c == U' ') {
        lastBreak = k;
        widthAtBreak = line.width;
      }
      line.width += advance;
      line.end = k + 1;
    }
    line.end = end;
    lines.push_back(line);
    // After a trailing line feed, i equals the text size and one more pass adds an empty line, so
    // "a\n" gives two lines.
    if (end >= text.size()) break;
    i = end + 1;
  }
  return lines;
}

}  // namespace

Vector2 ApproximateTextMeasurer::Measure(std::string_view plainText, const TextLayoutParams& params, float maxWidth) {
  // Empty text keeps the height of one line, 12 for font size 10.
  if (plainText.empty()) return {0.0f, params.fontSize * kLineHeight};
  auto lines = BreakLines(text::ToUtf32(plainText), params, maxWidth);
  float width = 0.0f;
  for (const auto& line : lines) width = std::max(width, line.width);
  return {width, static_cast<float>(lines.size()) * params.fontSize * kLineHeight};
}

namespace {

// Code points above 0xFFFF take two UTF-16 units: for U+1F600 followed by "a", code point index 2
// becomes 3. codePoints must not exceed the text's length.
std::size_t Utf16Index(const std::u32string& text, std::size_t codePoints) {
  std::size_t utf16 = 0;
  for (std::size_t k = 0; k < codePoints; ++k) utf16 += text[k] > 0xFFFF ? 2 : 1;
  return utf16;
}

// The line under a point (clamped to the first and last line).
const Line& LineAt(const std::vector<Line>& lines, const TextLayoutParams& params, float y) {
  // The result refers into lines, so the vector must outlive it. A zero line height picks the
  // first line instead of dividing by zero.
  float lineHeight = params.fontSize * ApproximateTextMeasurer::kLineHeight;
  int index = lineHeight > 0 ? static_cast<int>(std::floor(y / lineHeight)) : 0;
  index = std::clamp(index, 0, static_cast<int>(lines.size()) - 1);
  return lines[static_cast<std::size_t>(index)];
}

}  // namespace

int ApproximateTextMeasurer::CursorIndexAtPoint(std::string_view plainText, const TextLayoutParams& params,
                                                float maxWidth, Vector2 point) {
  std::u32string text = text::ToUtf32(plainText);
  if (text.empty()) return 0;
  auto lines = BreakLines(text, params, maxWidth);
  const Line& line = LineAt(lines, params, point.y);
  std::size_t index = line.begin;
  float x = 0.0f;
  // The cursor goes before the first character whose middle lies right of the point. For "ab" at
  // font size 10, x = 7 is past the middle of a (2.5) but not of b (7.5), giving index 1. A point
  // beyond the line's end gives the end of that line.
  for (std::size_t k = line.begin; k < line.end; ++k) {
    float advance = Advance(text[k], params.fontSize);
    if (point.x < x + advance / 2.0f) break;
    x += advance;
    index = k + 1;
  }
  return static_cast<int>(Utf16Index(text, index));
}

int ApproximateTextMeasurer::CharacterIndexAtPoint(std::string_view plainText, const TextLayoutParams& params,
                                                   float maxWidth, Vector2 point) {
  std::u32string text = text::ToUtf32(plainText);
  if (text.empty() || point.x < 0 || point.y < 0) return -1;
  auto lines = BreakLines(text, params, maxWidth);
  float lineHeight = params.fontSize * kLineHeight;
  // LineAt would clamp a point below the text to the last line, so it is turned away first; unlike
  // the cursor query, this one answers -1 outside the text.
  if (lineHeight > 0 && point.y >= lineHeight * static_cast<float>(lines.size())) return -1;
  const Line& line = LineAt(lines, params, point.y);
  float x = 0.0f;
  for (std::size_t k = line.begin; k < line.end; ++k) {
    float advance = Advance(text[k], params.fontSize);
    if (point.x < x + advance) return static_cast<int>(Utf16Index(text, k));
    x += advance;
  }
  return -1;
}

// Built on the first call and then shared; the class has no fields of its own for callers to
// disturb.
const std::shared_ptr<ITextMeasurer>& ApproximateTextMeasurer::Shared() {
  static const std::shared_ptr<ITextMeasurer> measurer = std::make_shared<ApproximateTextMeasurer>();
  return measurer;
}

}  // namespace engine::ui
