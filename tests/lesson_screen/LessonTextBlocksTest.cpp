#include <gtest/gtest.h>

#include "lesson_screen/LessonTextBlocks.h"

#include <fstream>
#include <sstream>

#include "engine/core/BuildPaths.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "learning/CatalogFile.h"
#include "lesson_screen/LessonRegex.h"
#include "lesson_screen/LessonTextRules.h"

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

// Names are found ignoring case in any script, never inside a word; names
// sharing a target or contained in a longer name give way to the longer one,
// and a target linked in one block is not linked again in the next.
TEST(LessonTextBlocksTest, AutoLinkingFindsWholeNamesLongestFirstOncePerTarget) {
  struct Case {
    std::string_view full;
    std::string_view summary;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"[Череп](Cranium)", "ЧЕРЕПА нет, череп и Череп.", {"ЧЕРЕПА нет, [череп](Cranium) и Череп."}},
      {"[Ulna](Ulna.lt)", "Ulnar nerve, ulna_x, ulna.", {"Ulnar nerve, ulna_x, [ulna](Ulna.lt)."}},
      {"[skull](Cranium) [cranium](Cranium)", "The skull, the cranium.", {"The skull, the [cranium](Cranium)."}},
      {"[left lung](Lung.lt) [lung](Lung.rt)",
       "The lung, the left lung.",
       {"The [lung](Lung.rt), the [left lung](Lung.lt)."}},
      {"[left lung](Lung.lt) [lung](Lung.rt)", "The left lung, then a lung.",
       {"The [left lung](Lung.lt), then a [lung](Lung.rt)."}},
      {"[femur](Femur.lt)", "Femur.\n\nFemur again.", {"[Femur](Femur.lt).", "Femur again."}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(c.full) + "\n\n## @summary\n\n" + std::string(c.summary);
    EXPECT_EQ(B::GetTextModeBlocks(text, 1), c.expected) << c.summary;
  }
}

// Linking a long summary compiles no rule per name or per block (each such
// rule cost milliseconds): the names are read once for all blocks.
TEST(LessonTextBlocksTest, ASummaryLinksItsNamesWithoutARulePerNameOrBlock) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "[bone " + std::to_string(i) + "x](Bone " + std::to_string(i) + ") ";
  text += "\n\n## @summary\n\n";
  for (int block = 0; block < 10; ++block) {
    for (int i = 0; i < 20; ++i) text += "Bone " + std::to_string(i) + "X, ";
    text += "\n\n";
  }
  (void)LessonTextRules::Get();  // the shared rules, compiled once per process
  const std::size_t compiled = LessonRegex::Compilations();
  const auto blocks = B::GetTextModeBlocks(text, 1);
  EXPECT_EQ(LessonRegex::Compilations(), compiled);
  ASSERT_EQ(blocks.size(), 10u);
  // Every name is linked once, in the first block.
  EXPECT_EQ(blocks[0].find("[Bone 0X](Bone 0)"), 0u);
  EXPECT_NE(blocks[0].find("[Bone 19X](Bone 19)"), std::string::npos);
  EXPECT_EQ(blocks[1].find('['), std::string::npos);
}

// A long lesson of short paragraphs and callouts, one block every few
// characters: splitting it walks its text a few times in all, not once per
// block from its start.
TEST(LessonTextBlocksTest, SplittingALongLessonWalksItsTextAFewTimes) {
  std::string text;
  for (int i = 0; i < 8000; ++i) text += "Кость.\n\n::: note\nб\n:::\n\n";
  const std::size_t before = LessonRegex::OffsetSteps();
  const auto blocks = B::SplitTextBlockSpans(text);
  const std::size_t steps = LessonRegex::OffsetSteps() - before;
  ASSERT_EQ(blocks.size(), 16000u);
  EXPECT_LE(steps, 4 * engine::text::Utf16Length(text));
  EXPECT_EQ(blocks.back().text, "::: note\nб\n:::");
}

// Each block knows where it stands in the text with normalised line ends,
// and the blocks of a mode keep the places of the blocks they come from.
TEST(LessonTextBlocksTest, BlocksKnowTheirPlaceInTheText) {
  const std::string text = "  First.\r\n\r\n::: note\r\nNote: a.\r\n\r\nb.\r\n:::\r\n\r\n- one\r\n- two  \n\n"
                           "## @summary\n\nFirst again.";
  const std::string normalised = B::NormalizeLineEnds(text);
  const auto blocks = B::SplitTextBlockSpans(text);
  ASSERT_EQ(blocks.size(), 5u);
  for (const auto& block : blocks) {
    EXPECT_EQ(normalised.substr(block.start, block.end - block.start), block.text);
  }
  EXPECT_EQ(blocks[0].start, 2u);
  EXPECT_EQ(blocks[1].text, "::: note\nNote: a.\n\nb.\n:::");
  const auto summary = B::GetTextModeBlockSpans(text, 1);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0].start, normalised.find("First again."));
  const auto sections = B::SplitSections(text);
  EXPECT_EQ(sections.blocks[0].size(), 3u);
  EXPECT_TRUE(sections.hasMarker[1]);
  EXPECT_FALSE(sections.hasMarker[2]);
}

// The shipped lessons offer their summary and their terms in both languages;
// each summary links at least one structure named in its full text.
TEST(LessonTextBlocksTest, BuiltInLessonsOfferTheirSummaryAndTerms) {
  for (const char* file : {"catalog.json", "catalog_en.json"}) {
    std::ifstream in(engine::BuildPaths::DefaultAssetsDir() / "learning" / file);
    std::stringstream json;
    json << in.rdbuf();
    const auto lessons = engine::json::Deserialize<learning::CatalogFile>(json.str());
    ASSERT_FALSE(lessons.Entries.empty()) << file;
    for (const auto& entry : lessons.Entries) {
      if (engine::text::StartsWith(entry.Id, "quiz-")) continue;
      const auto sections = B::SplitSections(entry.Body);
      EXPECT_TRUE(B::HasTextModeContent(sections, 1)) << file << " " << entry.Id;
      EXPECT_FALSE(sections.blocks[2].empty()) << file << " " << entry.Id;
      const auto summary = B::GetTextModeBlockSpans(sections, 1);
      ASSERT_FALSE(summary.empty()) << file << " " << entry.Id;
      EXPECT_NE(summary[0].text.find("]("), std::string::npos) << file << " " << entry.Id << ": " << summary[0].text;
    }
  }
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

  // Such a block is a lead followed by a list ("Sources:" and its items).
  std::string lead, rest;
  EXPECT_TRUE(B::TrySplitListLead("Sources:\nand more \n- one\n2. two", lead, rest));
  EXPECT_EQ(lead, "Sources:\nand more");
  EXPECT_EQ(rest, "- one\n2. two");
  EXPECT_FALSE(B::TrySplitListLead("- one\n- two", lead, rest));
  EXPECT_FALSE(B::TrySplitListLead("one\ntwo", lead, rest));
  EXPECT_FALSE(B::TrySplitListLead("- one", lead, rest));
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
