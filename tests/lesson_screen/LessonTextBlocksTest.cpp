#include <gtest/gtest.h>

#include "lesson_screen/LessonTextBlocks.h"

namespace velmora::testing {
namespace {

using B = LessonTextBlocks;

constexpr std::string_view kSectioned =
    "Intro with [the femur](Femur.lt) and the [tibia](Tibia.lt).\n\n"
    "::: definition\nFemur — the thigh bone.\n\nIt is the longest bone.\n:::\n\n"
    "## @summary\n\n"
    "The femur meets the tibia. The femur again, and the femur once more.\n\n"
    "## @text\n\n"
    "Back in the full text.";

TEST(LessonTextBlocksTest, SectionsSplitAtTheirMarkersAndTaggedBlocksStayWhole) {
  EXPECT_EQ(B::SelectSectionBlocks(kSectioned, 0),
            (std::vector<std::string>{"Intro with [the femur](Femur.lt) and the [tibia](Tibia.lt).",
                                      "::: definition\nFemur — the thigh bone.\n\nIt is the longest bone.\n:::",
                                      "Back in the full text."}));
  EXPECT_EQ(B::SelectSectionBlocks(kSectioned, 1).size(), 1u);
  EXPECT_TRUE(B::SelectSectionBlocks(kSectioned, 2).empty());
  EXPECT_TRUE(B::HasTextModeContent(kSectioned, 1));
  // Section 2 is empty: mode 2 shows the definition callouts of section 0.
  EXPECT_TRUE(B::HasTextModeContent(kSectioned, 2));
  EXPECT_EQ(B::GetTextModeBlocks(kSectioned, 2), (std::vector<std::string>{B::SelectSectionBlocks(kSectioned, 0)[1]}));
  EXPECT_FALSE(B::HasTextModeContent(kSectioned, 0));
}

TEST(LessonTextBlocksTest, TextWithoutMarkersShowsEverythingInModeZeroOnly) {
  constexpr std::string_view plain = "One.\r\n\r\nTwo.\rThree.";
  EXPECT_EQ(B::GetTextModeBlocks(plain, 0), (std::vector<std::string>{"One.", "Two.\nThree."}));
  EXPECT_FALSE(B::HasTextModeContent(plain, 1));
  EXPECT_FALSE(B::HasTextModeContent(plain, 2));
  EXPECT_TRUE(B::GetTextModeBlocks(plain, 1).empty());
  EXPECT_TRUE(B::GetTextModeBlocks(plain, 2).empty());
  EXPECT_TRUE(B::GetTextModeBlocks("  \n ", 0).empty());
}

TEST(LessonTextBlocksTest, ModeOneLinksEachLearntNameOnceLongestFirst) {
  const auto blocks = B::GetTextModeBlocks(kSectioned, 1);
  ASSERT_EQ(blocks.size(), 1u);
  // "the femur" (9 letters) is tried before "tibia"; each only at its first
  // occurrence, its case as written.
  EXPECT_EQ(blocks[0],
            "[The femur](Femur.lt) meets the [tibia](Tibia.lt). The femur again, and the femur once more.");
}

TEST(LessonTextBlocksTest, AutoLinkingSkipsAmbiguousShortAndAlreadyLinkedNames) {
  constexpr std::string_view text =
      "[Ulna](Ulna.lt) [ulna](Ulna.rt) [ab](Ab) [12](X) [Radius](Radius.lt) [Radius bone](Radius.lt)\n\n"
      "## @summary\n\n"
      "Ulna, ab and 12 stay; ![radius](images/radius) radius bone [radius](Radius.lt).";
  // Ulna has two targets, "ab" and "12" are too short or letterless, and the
  // summary already links Radius.lt, so nothing is added.
  EXPECT_EQ(B::GetTextModeBlocks(text, 1),
            (std::vector<std::string>{"Ulna, ab and 12 stay; ![radius](images/radius) radius bone [radius](Radius.lt)."}));
  constexpr std::string_view inImage =
      "[Radius](Radius.lt)\n\n## @summary\n\n![radius](images/radius) then Radius.";
  EXPECT_EQ(B::GetTextModeBlocks(inImage, 1),
            (std::vector<std::string>{"![radius](images/radius) then [Radius](Radius.lt)."}));
}

TEST(LessonTextBlocksTest, BlockParsersClassifyTaggedBlocksHeadingsQuotesAndLists) {
  int kind = -1;
  std::string body;
  EXPECT_TRUE(B::TryParseTaggedBlock("::: Note\nNote: keep this.\n:::", kind, body));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(body, "keep this.");
  EXPECT_FALSE(B::TryParseTaggedBlock("::: unknown\nbody\n:::", kind, body));
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(B::TryParseTaggedBlock("::: tip\nTip:\n:::", kind, body));  // blank after its label

  int level = 0;
  std::string title;
  EXPECT_TRUE(B::TryParseHeading("### Bones", level, title));
  EXPECT_EQ(level, 3);
  EXPECT_EQ(title, "Bones");
  EXPECT_FALSE(B::TryParseHeading("#NoSpace", level, title));

  std::string quote = B::StripQuoteMarkers("> Tip: lift\n  >the arm");
  EXPECT_EQ(quote, "Tip: lift\nthe arm");
  EXPECT_EQ(B::DetectQuoteKind(quote), 4);
  EXPECT_EQ(quote, "lift\nthe arm");
  std::string plainQuote = "Just a quote";
  EXPECT_EQ(B::DetectQuoteKind(plainQuote), 1);
  EXPECT_TRUE(B::IsDefinitionBlock("> Definition: Femur — bone"));
  EXPECT_FALSE(B::IsDefinitionBlock("> Note: Femur — bone"));

  std::vector<B::ListItem> items;
  ASSERT_TRUE(B::TryParseList("- one\n  continued\n 2. two\n  * three", items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "one continued");
  EXPECT_EQ(items[0].marker, "\u2022");
  EXPECT_EQ(items[1].marker, "2.");
  EXPECT_EQ(items[1].nested, 0);  // one white-space character is not nested
  EXPECT_EQ(items[2].nested, 1);
  EXPECT_FALSE(B::TryParseList("intro\n- one", items));
  EXPECT_TRUE(items.empty());
}

TEST(LessonTextBlocksTest, ModeNamesAndMarkupStripping) {
  EXPECT_EQ(B::ParseTextModeName("SUMMARY"), 1);
  EXPECT_EQ(B::ParseTextModeName("terms"), 2);
  EXPECT_EQ(B::ParseTextModeName("other"), 0);
  EXPECT_EQ(B::TextModeName(7), B::kModeNames[0]);
  EXPECT_EQ(B::StripMarkup("<b>a</b> &lt; b &amp;c &x; 1 < 2"), "a < b &c &x; 1 < 2");
  EXPECT_EQ(B::NormalizeSpaces("  a \n\t b  "), "a b");
}

}  // namespace
}  // namespace velmora::testing
