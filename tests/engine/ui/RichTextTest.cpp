/*
 * Parses marked-up strings and checks the plain text, the styled spans and the links that come
 * out. Positions in spans and links count UTF-16 units of the plain text, so tags take no room and
 * a decoded entity counts as its character. Markup that is not understood stays visible as text,
 * while closing tags that match nothing vanish. The last tests use very large inputs to hold the
 * parser to work that does not grow with the nesting.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::ui::RichText;

TEST(RichTextTest, TagsBecomeStyledSpans) {
  auto text = RichText::Parse("Plain <b>bold <i>both</i></b> <color=#FF0000>red</color> <size=150%>big</size>");
  EXPECT_EQ(text.PlainText(), "Plain bold both red big");
  const auto& spans = text.Spans();
  // The single spaces between the tags are spans of their own, which makes seven. "big" starts at
  // 6 + 5 + 4 + 1 + 3 + 1 = 20.
  ASSERT_EQ(spans.size(), 7u);
  EXPECT_EQ(spans[0].text, "Plain ");
  EXPECT_EQ(spans[1].text, "bold ");
  EXPECT_TRUE(spans[1].style.bold);
  EXPECT_FALSE(spans[1].style.italic);
  EXPECT_EQ(spans[2].text, "both");
  EXPECT_TRUE(spans[2].style.bold && spans[2].style.italic);
  EXPECT_EQ(spans[4].text, "red");
  ASSERT_TRUE(spans[4].style.color.has_value());
  EXPECT_EQ(*spans[4].style.color, Color(1, 0, 0));
  EXPECT_EQ(spans[6].text, "big");
  // A percentage size is resolved against the font size passed in: 150% of 12 is 18.
  EXPECT_FLOAT_EQ(spans[6].style.ResolveFontSize(12), 18);
  EXPECT_EQ(spans[6].start, 20u);
  EXPECT_EQ(spans[6].length, 3u);
}

TEST(RichTextTest, LinksAreFoundByCharacterIndex) {
  auto text = RichText::Parse(
      "The <link=\"heart\"><color=#1a73e8>heart</color></link> and <link=lungs><u>lungs</u></link>.");
  EXPECT_EQ(text.PlainText(), "The heart and lungs.");
  ASSERT_EQ(text.Links().size(), 2u);
  EXPECT_EQ(text.Links()[0].id, "heart");
  EXPECT_EQ(text.LinkText(text.Links()[0]), "heart");
  EXPECT_EQ(text.Links()[0].start, 4u);
  EXPECT_EQ(text.Links()[0].length, 5u);
  struct Case {
    std::size_t index;
    const char* id;
  };
  // The indexes probe both edges of each link: "heart" covers 4 to 8 and "lungs" 14 to 18, the end
  // being exclusive. 100 lies past the text and gives no link instead of failing.
  for (const Case& c : {Case{3, ""}, Case{4, "heart"}, Case{8, "heart"}, Case{9, ""}, Case{14, "lungs"},
                        Case{18, "lungs"}, Case{19, ""}, Case{100, ""}}) {
    auto id = text.LinkIdAt(c.index);
    EXPECT_EQ(id.value_or(""), c.id) << c.index;
  }
  EXPECT_TRUE(text.SpanAt(15)->style.underline);
  EXPECT_EQ(text.SpanAt(15)->style.linkId, "lungs");
}

TEST(RichTextTest, MarksEntitiesAndIndexesInUtf16) {
  // "Сердце" is six Cyrillic characters; the emoji counts two UTF-16 units.
  auto text = RichText::Parse("\xF0\x9F\xAB\x80 <mark=#ffff0055>Сердце</mark> &lt;b&gt; &amp; &#x41;");
  EXPECT_EQ(text.PlainText(), "\xF0\x9F\xAB\x80 Сердце <b> & A");
  EXPECT_EQ(text.Length(), 2u + 1u + 6u + 8u);
  // The emoji takes indexes 0 and 1 and the space 2, so the marked word starts at 3.
  const auto* marked = text.SpanAt(3);
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->text, "Сердце");
  ASSERT_TRUE(marked->style.mark.has_value());
  EXPECT_NEAR(marked->style.mark->a, 0x55 / 255.0f, 1e-6);
  // Index 10 is the "<" made from an entity. Entities are decoded without being read as tags, so
  // nothing after it turns bold.
  EXPECT_FALSE(text.SpanAt(10)->style.bold) << "escaped markup is text";
}

TEST(RichTextTest, UnknownTagsStayTextAndStrayClosingTagsAreDropped) {
  struct Case {
    const char* markup;
    const char* plain;
  };
  // An unknown name and a known tag with an unusable value both stay as written, so no text is
  // lost. Known tags disappear even when only their content matters here, as with sup and alpha.
  // Inside noparse, tags are plain characters.
  const Case cases[] = {
      {"a <3 b", "a <3 b"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"x</b>y", "xy"},
      {"<b>unclosed", "unclosed"},
      {"line<br>break", "line\nbreak"},
      {"<noparse><b>raw</b></noparse>", "<b>raw</b>"},
      {"<sup>2</sup><alpha=#FF>ok", "2ok"},
      {"<color=notacolour>x", "<color=notacolour>x"},
  };
  for (const auto& c : cases) EXPECT_EQ(RichText::Strip(c.markup), c.plain) << c.markup;
  auto plain = RichText::Plain("<b>kept</b>");
  EXPECT_EQ(plain.PlainText(), "<b>kept</b>");
  EXPECT_TRUE(plain.Links().empty());
}

TEST(RichTextTest, ClosingAnOuterTagKeepsTheInnerOnesOpen) {
  // Closing bold while italic is open ends only bold: a is bold, b is both, c is only italic and d
  // is plain.
  auto text = RichText::Parse("<b>a<i>b</b>c</i>d");
  EXPECT_EQ(text.PlainText(), "abcd");
  EXPECT_TRUE(text.SpanAt(1)->style.bold && text.SpanAt(1)->style.italic);
  EXPECT_FALSE(text.SpanAt(2)->style.bold);
  EXPECT_TRUE(text.SpanAt(2)->style.italic);
  EXPECT_FALSE(text.SpanAt(3)->style.italic);
}

TEST(RichTextTest, NestedLinksAndTagsClosedFromBelowAreReadInOnePass) {
  // Thousands of open links around 100 KB of text, then italics closed below
  // thousands of bold tags: each character is stored once, each close is
  // one step, whatever the nesting.
  constexpr int kDepth = 4000;
  std::string markup;
  for (int i = 0; i < kDepth; ++i) markup += "<link=l" + std::to_string(i) + ">";
  markup += std::string(100000, 'x');
  for (int i = 0; i < kDepth; ++i) markup += "</link>";
  // The italics are opened first and so lie below the bold tags; each "</i>" has to reach past
  // 4000 open bold ones, which stay open for the "y".
  for (int i = 0; i < kDepth; ++i) markup += "<i>";
  for (int i = 0; i < kDepth; ++i) markup += "<b>";
  for (int i = 0; i < kDepth; ++i) markup += "</i>";
  markup += "y";
  auto text = RichText::Parse(markup);
  ASSERT_EQ(text.Links().size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(text.Links().front().length, 100000u);
  EXPECT_EQ(text.LinkText(text.Links().back()), std::string(100000, 'x'));
  EXPECT_EQ(text.LinkIdAt(5).value_or(""), "l" + std::to_string(kDepth - 1)) << "the innermost link holds the text";
  // The x characters fill 0 to 99999, so this index is the "y".
  const auto* last = text.SpanAt(100000);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->style.bold);
  EXPECT_FALSE(last->style.italic);
  // Tags without text between them add no spans: one span holds the x characters, the other the
  // "y".
  EXPECT_EQ(text.Spans().size(), 2u);
}

TEST(RichTextTest, HostileRunsOfMarkupCharactersStayText) {
  // Many '<' with no '>', many '&' with no ';' and many unclosed tag starts
  // are each looked at once.
  for (const std::string& unit : {std::string("<"), std::string("&"), std::string("<a="), std::string("&#")}) {
    std::string markup;
    while (markup.size() < 200000) markup += unit;
    EXPECT_EQ(RichText::Strip(markup), markup) << unit;
  }
  // A tag is at most 256 characters between its brackets; a longer one is text.
  auto tagOf = [](std::size_t innerLength) { return "<link=" + std::string(innerLength - 5, 'k') + ">x</link>"; };
  // The length counts "link=" too: 256 characters are 5 plus 251 times "k", the longest tag still
  // accepted.
  EXPECT_EQ(RichText::Parse(tagOf(256)).Links().size(), 1u);
  EXPECT_EQ(RichText::Parse(tagOf(256)).PlainText(), "x");
  const std::string tooLong = tagOf(257);
  auto text = RichText::Parse(tooLong);
  EXPECT_TRUE(text.Links().empty());
  // The opening tag is now text, so the closing one has no partner and is dropped; the expected
  // text is the input without its last seven characters.
  EXPECT_EQ(text.PlainText(), tooLong.substr(0, tooLong.size() - std::string("</link>").size()));
}

}  // namespace
