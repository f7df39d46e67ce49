#include "lesson_screen/LessonRegex.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Text.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora::testing {
namespace {

// Groups come back as byte ranges of the UTF-8 text, also when a later group
// starts before an earlier one ends (nested groups) and after characters of
// two and four bytes.
TEST(LessonRegexTest, MatchesAndGroupsAreByteRangesOfTheText) {
  const LessonRegex rule(R"(\[((\p{L}+) (\p{L}+))\](x)?)");
  const std::string text = "😀 [Кость бедра] и [Femur bone]x";
  const auto matches = rule.FindAll(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].start, text.find("[Кость"));
  EXPECT_EQ(matches[0].Group(0), "[Кость бедра]");
  EXPECT_EQ(matches[0].Group(1), "Кость бедра");
  EXPECT_EQ(matches[0].groupStarts[2], text.find("Кость"));
  EXPECT_EQ(matches[0].Group(3), "бедра");
  EXPECT_EQ(matches[0].groupStarts[4], std::string::npos);  // (x)? did not take part
  EXPECT_EQ(matches[1].Group(0), "[Femur bone]x");
  EXPECT_EQ(matches[1].End(), text.size());
  EXPECT_EQ(rule.Find(text, matches[0].End())->start, matches[1].start);
  EXPECT_EQ(rule.Replace(text, [](const LessonRegex::Match& m) { return m.Group(3); }), "😀 бедра и bone");
  EXPECT_EQ(LessonRegex(R"(\n[ \t]*\n)").Split("а\n\nб\n \nв"), (std::vector<std::string>{"а", "б", "в"}));
}

// A counted replacement replaces the first matches only, as many as asked
// (none for 0, all for a negative count), with the pattern's search and with
// a rule's hand-written scanner alike.
TEST(LessonRegexTest, ACountedReplaceReplacesTheFirstMatchesOnly) {
  const LessonRegex digits(R"(\d+)");
  const auto& link = LessonTextRules::Get().structureLink;
  struct Case {
    const LessonRegex* rule;
    std::string text;
    int count;
    std::string replaced;
  };
  const std::vector<Case> cases = {
      {&digits, "a1 b22 c333", 0, "a1 b22 c333"},
      {&digits, "a1 b22 c333", 1, "a# b22 c333"},
      {&digits, "a1 b22 c333", 2, "a# b# c333"},
      {&digits, "a1 b22 c333", 3, "a# b# c#"},
      {&digits, "a1 b22 c333", 4, "a# b# c#"},
      {&digits, "a1 b22 c333", -1, "a# b# c#"},
      {&link, "[a](A) [b](B) [c](C)", 1, "# [b](B) [c](C)"},
      {&link, "[a](A) [b](B) [c](C)", 2, "# # [c](C)"},
      {&link, "[a](A) [b](B) [c](C)", -1, "# # #"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rule->Replace(c.text, "#", c.count), c.replaced) << c.text << " " << c.count;
  }
}

// The rules that run on every line are scanned by hand; they find what
// their patterns find, near brackets, quotes and letter cases that do not fit.
TEST(LessonRegexTest, HandScannedRulesFindWhatTheirPatternsFind) {
  const auto& rules = LessonTextRules::Get();
  const std::vector<std::string> texts = {
      "![a](b) [c](d) x![e](f)", "[a[b](c)]", "[](x) [a]() [a](b(c)", "x[a]\n(b) [a](\nb)", "[a](b)[c](d)",
      "[a]] (b) [Кость](Bone.lt) [a](b", "<link=\"a\"><LINK=\"b\">", "<lin\u212A=\"k\"> <link=\"a> <link=\"\">",
      "<<link=\"x\">\"> <linc=\"y\"> <link =\"z\">"};
  for (const auto* rule : {&rules.structureLink, &rules.linkTag}) {
    for (const auto& text : texts) {
      const auto scanned = rule->FindAll(text);
      const auto matched = rule->FindAllByPattern(text);
      ASSERT_EQ(scanned.size(), matched.size()) << text;
      for (std::size_t i = 0; i < scanned.size(); ++i) {
        EXPECT_EQ(scanned[i].groups, matched[i].groups) << text;
        EXPECT_EQ(scanned[i].groupStarts, matched[i].groupStarts) << text;
      }
    }
  }
  EXPECT_EQ(rules.structureLink.FindAll(texts[0]).size(), 1u);
  EXPECT_EQ(rules.linkTag.FindAll(texts[7]).size(), 2u);
}

// A lesson of 40,000 short paragraphs in Cyrillic: finding every paragraph
// break steps over the text a bounded number of times, not once per match
// from its start.
TEST(LessonRegexTest, FindingEveryMatchWalksTheTextOnce) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "Кость.\n\n";
  const LessonRegex separator(R"(\n[ \t]*\n)");
  const std::size_t before = LessonRegex::OffsetSteps();
  const auto matches = separator.FindAll(text);
  const std::size_t steps = LessonRegex::OffsetSteps() - before;
  ASSERT_EQ(matches.size(), 40000u);
  EXPECT_EQ(matches.back().End(), text.size());
  EXPECT_LE(steps, 2 * engine::text::Utf16Length(text));
  const std::size_t split = LessonRegex::OffsetSteps();
  EXPECT_EQ(separator.Split(text).size(), 40001u);
  EXPECT_LE(LessonRegex::OffsetSteps() - split, 2 * engine::text::Utf16Length(text));
}

}  // namespace
}  // namespace velmora::testing
