// Setting texts into lines with the window's font (no window needed).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/TextLayout.h"

namespace {

using engine::FontAtlas;
using engine::TextLayout;
namespace ui = engine::ui;

class TextLayoutTest : public ::testing::Test {
 protected:
  // The tests need a real font, so a failed open ends the set-up with the loader's message, and
  // gtest then leaves out the test body, where Lay would dereference a null font.
  void SetUp() override {
    std::string error;
    font_ = FontAtlas::Open(error);
    ASSERT_NE(font_, nullptr) << error;
  }
  // Size 20 and the normal style are fixed here, so results differ only by text, width, white
  // space and breaks. With maxWidth left at NaN there is no width to wrap at, which gives a text's
  // natural width.
  TextLayout Lay(const ui::RichText& text, float maxWidth = NAN, ui::WhiteSpace whiteSpace = ui::WhiteSpace::Normal,
                 const std::vector<std::size_t>* breaks = nullptr) {
    return TextLayout::Lay(text, 20.0f, ui::FontStyle::Normal, whiteSpace, maxWidth, *font_, breaks);
  }
  std::unique_ptr<FontAtlas> font_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks) {
  auto text = ui::RichText::Plain("Сердце и аорта");
  auto one = Lay(text);
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_NEAR(one.size.y, 20.0f * font_->LineHeight(), 1e-3f);
  // Metrics scale with the size: the same text at twice the size is twice as wide.
  auto twice = TextLayout::Lay(text, 40.0f, ui::FontStyle::Normal, ui::WhiteSpace::Normal, NAN, *font_);
  EXPECT_NEAR(twice.size.x, one.size.x * 2, 1e-3f);

  // At 70% of the natural width the last word no longer fits. "Сердце" takes indices 0 to 5, "и"
  // is 7, and with both spaces counted "аорта" starts at 9.
  auto wrapped = Lay(text, one.size.x * 0.7f);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[1].firstIndex, 9u) << "the second line starts with the last word";
  EXPECT_LE(wrapped.size.x, one.size.x * 0.7f);
  EXPECT_EQ(Lay(text, one.size.x * 0.7f, ui::WhiteSpace::NoWrap).lines.size(), 1u);

  auto word = ui::RichText::Plain("Грудинноключичнососцевидная");
  // The word has no space to wrap at, so it has to be cut between letters to stay within 60; the
  // extra 1e-3 allows for float rounding.
  auto broken = Lay(word, 60.0f);
  EXPECT_GT(broken.lines.size(), 3u);
  for (const auto& line : broken.lines) EXPECT_LE(line.width, 60.0f + 1e-3f);

  // Line breaks take up indices too: a is 0, the breaks are 1 and 2, b is 3. The empty line
  // between them still counts as a line.
  auto lines = Lay(ui::RichText::Plain("a\n\nb"));
  ASSERT_EQ(lines.lines.size(), 3u);
  EXPECT_TRUE(lines.lines[1].characters.empty());
  EXPECT_EQ(lines.lines[2].firstIndex, 3u);
}

TEST_F(TextLayoutTest, PointsMapToUtf16IndicesAndBack) {
  // "😀" takes two UTF-16 units.
  auto text = ui::RichText::Plain("a😀b");
  auto layout = Lay(text);
  ASSERT_EQ(layout.lines[0].characters.size(), 3u);
  const auto& b = layout.lines[0].characters[2];
  // Three characters but four units: a is 0, the emoji 1 and 2, so b is 3.
  EXPECT_EQ(b.index, 3u);
  EXPECT_EQ(layout.CharacterIndexAt({b.x + 1.0f, 5.0f}), 3);
  // The right edge of b is the cursor place after it, 3 + 1 = 4. Cursor lookups settle on the
  // nearest end, so a point left of the text gives 0, while a character lookup below the line
  // gives -1.
  EXPECT_EQ(layout.CursorIndexAt({b.x + b.advance, 5.0f}), 4);
  EXPECT_EQ(layout.CursorIndexAt({-5.0f, 5.0f}), 0);
  EXPECT_EQ(layout.CharacterIndexAt({b.x + 1.0f, 500.0f}), -1);
  EXPECT_FLOAT_EQ(layout.CursorPosition(3).x, b.x);
}

TEST_F(TextLayoutTest, RichTextKeepsTheLinesItsPlainTextWasMeasuredOn) {
  auto rich = ui::RichText::Parse("one <b>two</b> <size=40>three</size>");
  auto plain = ui::RichText::Plain(rich.PlainText());
  float width = Lay(plain).size.x * 0.8f;
  auto measured = Lay(plain, width);
  ASSERT_EQ(measured.lines.size(), 2u);
  // The breaks list holds the first index of each line after the first, here a single entry.
  std::vector<std::size_t> breaks{measured.lines[1].firstIndex};
  // The bold and size 40 spans change the widths, so the rich text is given the measured breaks to
  // keep its second line starting at the same character.
  auto drawn = Lay(rich, width, ui::WhiteSpace::Normal, &breaks);
  ASSERT_EQ(drawn.lines.size(), 2u);
  EXPECT_EQ(drawn.lines[1].firstIndex, measured.lines[1].firstIndex);
  // "one " fills places 0 to 3, so place 4 is the t of "two"; the tags take no place in the line.
  EXPECT_EQ(drawn.lines[0].characters[4].face, FontAtlas::Bold);
  EXPECT_GT(drawn.lines[1].height, measured.lines[1].height) << "the larger span makes its line taller";
}

}  // namespace
