/*
 * Checks how lesson Markdown becomes tagged rich text and how its links are turned into ids and
 * timed cues. The converter rewrites line markers and spans, gives each link an id, and remembers
 * which target the id stands for so that ResolveAlias can return it. Converting text, normalizing
 * a target and extracting cues all fill that alias memory, so a lookup must use the same converter
 * object. Cue positions are fractions of the body, whose end is found from marker lines.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "learning/MarkdownRichTextConverter.h"

namespace velmora::learning {
namespace {

using Converter = MarkdownRichTextConverter;

// Builds the expected link from the converter's own constants, so a change of style does not break
// the table. The id goes in as it is, so this suits only targets that need no hashing.
std::string Link(std::string_view id, std::string_view text) {
  return "<link=\"" + std::string(id) + "\">" + std::string(Converter::kLinkStyleOpen) + std::string(text) +
         std::string(Converter::kLinkStyleClose) + "</link>";
}

TEST(MarkdownRichTextConverterTest, RulesOnATableOfInputs) {
  const std::string h = std::string(Converter::kHeadingTag);
  const std::string h2 = std::string(Converter::kHeading2Tag);
  const std::string h3 = std::string(Converter::kHeading3Tag);
  const std::string hc = std::string(Converter::kHeadingCloseTag);
  const std::string bullet = std::string(Converter::kBullet);
  const std::string q = std::string(Converter::kQuoteOpen);
  const std::string qc = std::string(Converter::kQuoteClose);
  struct Case {
    std::string input;
    std::string expected;
  };
  // Some rows hide a rule: four hashes give the same tag as one, and blanks at a heading's end are
  // dropped; "12)" is written as "12."; three stars put italics inside bold. Input of blanks alone
  // comes back unchanged.
  const std::vector<Case> cases = {
      {"", ""},
      {"   ", "   "},
      {"# One", h + "One" + hc},
      {"#### Four  ", h + "Four" + hc},
      {"## Two", h2 + "Two" + hc},
      {"### Three", h3 + "Three" + hc},
      {"#NoSpace", "#NoSpace"},
      {"- item\n* star\n+ plus", bullet + "item\n" + bullet + "star\n" + bullet + "plus"},
      {"  - nested", "  " + bullet + "nested"},
      {"-not a bullet", "-not a bullet"},
      {"1. first\n12) twelfth", "1. first\n12. twelfth"},
      {"> quoted\n>tight", q + "quoted" + qc + "\n" + q + "tight" + qc},
      {"**bold** and *it* and _it_ and __under__ and ~~gone~~",
       "<b>bold</b> and <i>it</i> and <i>it</i> and <u>under</u> and <s>gone</s>"},
      // Spans cross lines; they need text and no blank inside the delimiters.
      {"**two\nlines**", "<b>two\nlines</b>"},
      {"2 * 3 * 4", "2 * 3 * 4"},
      {"** loose **", "** loose **"},
      {"****", "****"},
      {"**a** *b* **c**", "<b>a</b> <i>b</i> <b>c</b>"},
      // snake_case words are no italics.
      {"bone_skeleton_part", "bone_skeleton_part"},
      // Nested and inside line rules.
      {"## A **bold** [heart](Heart)", h2 + "A <b>bold</b> " + Link("Heart", "heart") + hc},
      {"- ***both***", bullet + "<b><i>both</i></b>"},
      {"> *[lung](Lung.lt)*", q + "<i>" + Link("Lung.lt", "lung") + "</i>" + qc},
      // Malformed markup stays as written.
      {"**open", "**open"},
      {"[text](", "[text]("},
      {"[](Heart) [x]() [y] (z)", "[](Heart) [x]() [y] (z)"},
      {"<b>already</b>", "<b>already</b>"},
      // Delimiters inside a link target belong to the target.
      {"[ribs](Rib *) and [arm](upper_limb_bones) *x*",
       Link("Rib *", "ribs") + " and " + Link("upper_limb_bones", "arm") + " <i>x</i>"},
      {"[a](Zygomatic bone*) *b*", Link("Zygomatic bone*", "a") + " <i>b</i>"},
      {"# Сердце\n**лёгкие** и [печень](Liver)", h + "Сердце" + hc + "\n<b>лёгкие</b> и " + Link("Liver", "печень")},
  };
  // One converter serves all rows, so aliases left by earlier rows must not affect later results.
  Converter converter;
  for (const auto& c : cases) EXPECT_EQ(converter.ToRichText(c.input), c.expected) << c.input;
}

TEST(MarkdownRichTextConverterTest, LineEndingsDoNotChangeTheResult) {
  Converter converter;
  // Has one line for each kind of line rule and one span, since each of them could trip over a
  // carriage return.
  const std::string lf = "# Title\n- one\n1. two\n> three\n**four**\n";
  std::string crlf = "# Title\r\n- one\r\n1. two\r\n> three\r\n**four**\r\n";
  EXPECT_EQ(converter.ToRichText(crlf), converter.ToRichText(lf));
}

TEST(MarkdownRichTextConverterTest, TheRichTextReadsBackWithItsLinks) {
  Converter converter;
  // The star in the target must not open italics, and the style tags around a link's text must not
  // show in the plain text.
  auto rich = engine::ui::RichText::Parse(converter.ToRichText("See the [heart](Heart) and [ribs](Rib *)."));
  EXPECT_EQ(rich.PlainText(), "See the heart and ribs.");
  ASSERT_EQ(rich.Links().size(), 2u);
  EXPECT_EQ(rich.Links()[0].id, "Heart");
  EXPECT_EQ(rich.Links()[1].id, "Rib *");
  EXPECT_EQ(rich.LinkText(rich.Links()[1]), "ribs");
}

TEST(MarkdownRichTextConverterTest, TargetsThatWouldBreakTheTagGetAHashedId) {
  Converter converter;
  // Written as it is, this target would close the tag after "a" and open a second link with id
  // "x". One parsed link with the text "click" shows that it did not.
  const std::string target = "a\">b<link=\"x";
  const std::string rich = converter.ToRichText("[click](" + target + ")");
  auto parsed = engine::ui::RichText::Parse(rich);
  ASSERT_EQ(parsed.Links().size(), 1u);
  EXPECT_EQ(parsed.PlainText(), "click");
  const std::string id = parsed.Links()[0].id;
  EXPECT_TRUE(id.starts_with(Converter::kHashedIdPrefix)) << id;
  EXPECT_EQ(converter.ResolveAlias(id), target);
  // The cue carries the same id as the tag in the rich text, so the two can be matched without
  // resolving the alias.
  EXPECT_EQ(converter.ExtractLinkCues("[click](" + target + ")")[0].Target, id);
}

TEST(MarkdownRichTextConverterTest, LongTargetsAreHashedFromOneCharacterPast100) {
  Converter converter;
  const std::string exact(100, 'a');
  const std::string longer(101, 'b');
  EXPECT_EQ(converter.NormalizeLinkTarget(exact), exact);
  const std::string id = converter.NormalizeLinkTarget(longer);
  EXPECT_EQ(id, std::string(Converter::kHashedIdPrefix) + Converter::ComputeShortHash(longer));
  // Sixteen hex digits are the first 8 of SHA-1's 20 bytes.
  EXPECT_EQ(Converter::ComputeShortHash(longer).size(), 16u);
  EXPECT_EQ(converter.ResolveAlias(id), longer);
  // The hash of "abc" is SHA-1 a9993e364706816a...
  EXPECT_EQ(Converter::ComputeShortHash("abc"), "a9993e364706816a");
  // Cyrillic counts by character, not by byte.
  const std::string cyrillic = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "ж";
    return s;
  }();
  // These 100 letters take 200 bytes in UTF-8, so a limit counted in bytes would have hashed them.
  EXPECT_EQ(converter.NormalizeLinkTarget(cyrillic), cyrillic);
}

TEST(MarkdownRichTextConverterTest, AliasesKeepTheFirstTargetOfAnId) {
  Converter converter;
  EXPECT_EQ(converter.NormalizeLinkTarget(" Heart\n"), "Heart");
  // The id keeps its own letter case, but aliases are looked up ignoring case, so this call finds
  // "Heart" already stored and does not replace it.
  EXPECT_EQ(converter.NormalizeLinkTarget("HEART"), "HEART");
  EXPECT_EQ(converter.ResolveAlias("heart"), "Heart");
  // An id that was never stored resolves to itself, so callers can pass plain names as well.
  EXPECT_EQ(converter.ResolveAlias("never"), "never");
  EXPECT_EQ(converter.ResolveAlias(""), "");
  // A target of blanks alone is returned untouched instead of being trimmed to an empty id.
  EXPECT_EQ(converter.NormalizeLinkTarget("  "), "  ");
  EXPECT_EQ(converter.ResolveAlias("  "), "  ");
}

TEST(MarkdownRichTextConverterTest, LinkCuesWithTheirPositionInTheBody) {
  Converter converter;
  std::string text(200, '.');
  // The link is 8 characters long and replaces 8 dots, so the text stays at 200 and the position
  // is 50 / 200 = 0.25.
  text.replace(50, 8, "[a](X y)");
  auto cues = converter.ExtractLinkCues(text);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].Target, "X y");
  EXPECT_EQ(cues[0].Text, "a");
  EXPECT_FLOAT_EQ(cues[0].Position, 0.25f);

  // The body ends at a sources line: positions count up to it, and links at
  // or after it are at 1.
  std::string withEnd(200, '.');
  withEnd.replace(50, 8, "[a](X y)");
  withEnd.replace(100, 10, "\nSources:\n");
  withEnd.replace(120, 8, "[b](Z w)");
  cues = converter.ExtractLinkCues(withEnd);
  ASSERT_EQ(cues.size(), 2u);
  // The line break is at 100 and the marker's line begins at 101, so the body is 101 characters
  // long.
  EXPECT_FLOAT_EQ(cues[0].Position, 50.0f / 101.0f);
  EXPECT_FLOAT_EQ(cues[1].Position, 1.0f);
  // A link past the body's end still gets its alias.
  EXPECT_EQ(converter.ResolveAlias("z w"), "Z w");

  // Positions count characters: Cyrillic letters are one each.
  cues = converter.ExtractLinkCues("жжжж[a](B)жж");
  ASSERT_EQ(cues.size(), 1u);
  // Four letters come before the link, and 4 + 6 + 2 characters make 12. Counted in bytes it would
  // be 8 of 18.
  EXPECT_FLOAT_EQ(cues[0].Position, 4.0f / 12.0f);

  EXPECT_TRUE(converter.ExtractLinkCues("").empty());
  EXPECT_TRUE(converter.ExtractLinkCues("no links").empty());
}

TEST(MarkdownRichTextConverterTest, BodyEndMarkersIgnoreCase) {
  struct Case {
    std::string text;
    // Where the marker's line begins, or the length of the whole text when no line counts as a
    // marker.
    std::size_t end;
  };
  // The rows expecting 22, 18 and 23 find no marker: "Sources of light" goes on after the word,
  // "@text" is not an ending heading, "##@summary" lacks the blank after its hashes and "@terms"
  // has no hashes. A marker on the first line gives 0, an empty body.
  const std::vector<Case> cases = {
      {"body\n## REFERENCES\nx", 5},
      {"body\nИсточники:\n", 5},
      {"body\nSources of light\n", 22},
      {"sources", 0},
      // The summary's and the terms' headings end it too; the full text's
      // own heading, or a marker that is no heading, do not.
      {"body\n## @Summary\nshort", 5},
      {"body\n\n# @terms\n- a", 6},
      {"body\n## @text\nmore", 18},
      {"body\n##@summary\n@terms\n", 23},
  };
  for (const auto& c : cases) EXPECT_EQ(Converter::FindBodyEnd(c.text), c.end) << c.text;
}

}  // namespace
}  // namespace velmora::learning
