#include <gtest/gtest.h>

#include "lesson_screen/LessonInlineMarkup.h"
#include "lesson_screen/LessonNotes.h"
#include "lesson_screen/LessonTextBlocks.h"

namespace velmora::testing {
namespace {

using M = LessonInlineMarkup;
constexpr auto kColours = LessonTextRules::kLightColours;

std::string Link(std::string_view id, std::string_view shown, std::string_view colour = kColours.normal) {
  return "<link=\"" + std::string(id) + "\"><color=" + std::string(colour) + ">" + std::string(shown) +
         "</color></link>";
}

TEST(LessonInlineMarkupTest, InlineMarkupBecomesRichText) {
  struct Case {
    std::string_view markdown;
    std::string rich;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"  two\nlines  ", "two lines"},
      {"**bold** and *italic* and _also_", "<b>bold</b> and <i>italic</i> and <i>also</i>"},
      {"~~gone~~ __under__", "<s>gone</s> <u>under</u>"},
      // A doubled underscore is no italic pair.
      {"__true ribs__ and _one_", "<u>true ribs</u> and <i>one</i>"},
      {"a < b & c > d", "a &lt; b &amp; c &gt; d"},
      {"snake_case_name stays", "snake_case_name stays"},
      {"2 * 3 * 4", "2 * 3 * 4"},
      // The link keeps its own tags; bold does not reach into it.
      {"**See** [the femur](Femur.lt) now", "<b>See</b> " + Link("Femur.lt", "the femur") + " now"},
      // A shown text in single asterisks loses them; one in bold markers keeps them for the inline rules.
      {"[*femur*](Femur.lt)", Link("Femur.lt", "femur")},
      {"[**femur**](Femur.lt)", Link("Femur.lt", "<b>femur</b>")},
      // A target with a quote is escaped inside the tag.
      {"[x](A\"B)", Link("A\u02BAB", "x")},
      {"![alt](images/a) stays", "![alt](images/a) stays"},
  };
  for (const auto& c : cases) {
    M markup;
    EXPECT_EQ(markup.FormatInlineText(c.markdown, kColours), c.rich) << c.markdown;
  }
}

TEST(LessonInlineMarkupTest, VisitedLinksTakeTheirColourAndLongTargetsAHashedId) {
  M markup;
  markup.MarkVisited("Femur.lt");
  EXPECT_EQ(markup.FormatInlineText("[femur](Femur.lt)", kColours), Link("Femur.lt", "femur", kColours.visited));
  const std::string longName(120, 'x');
  const std::string rich = markup.FormatInlineText("[long](" + longName + ")", kColours);
  const std::string id = "h:" + M::ShortNameHash(longName);
  EXPECT_EQ(id.size(), 18u);
  EXPECT_EQ(rich, Link(id, "long"));
  EXPECT_EQ(markup.ResolveNameLinkId(id), longName);
  markup.Reset();
  EXPECT_EQ(markup.ResolveNameLinkId(id), id);
}

TEST(LessonInlineMarkupTest, DefinitionLinesSplitAtTheirDash) {
  M markup;
  EXPECT_EQ(markup.FormatDefinitionText("**Femur** — the thigh bone", kColours), "<b>Femur</b> — the thigh bone");
  EXPECT_EQ(markup.FormatDefinitionText("Tibia - shin bone", kColours), "<b>Tibia</b> - shin bone");
  // A dash at index 0 does not split: the bold markers are dropped instead.
  EXPECT_EQ(markup.FormatDefinitionText("— **term** only", kColours), "— term only");
}

TEST(LessonInlineMarkupTest, EveryLinkOfALabelGetsItsOwnAnchorThatResolvesToTheStructure) {
  M markup;
  const std::string rich = markup.FormatInlineText("[femur](Femur.lt) and again [the femur](Femur.lt)", kColours);
  AnchorMap anchors;
  const std::string anchored = markup.AnchorStructureLinks(rich, 3, "playing", anchors);
  ASSERT_EQ(anchors.size(), 2u);
  std::vector<AnchorRange> ranges;
  for (const auto& [id, range] : anchors) {
    EXPECT_EQ(id.substr(0, 2), "a:");
    EXPECT_EQ(markup.ResolveNameLinkId(id), "Femur.lt");
    EXPECT_NE(anchored.find("<link=\"" + id + "\">"), std::string::npos);
    ranges.push_back(range);
  }
  std::sort(ranges.begin(), ranges.end(), [](auto a, auto b) { return a.start < b.start; });
  EXPECT_EQ(ranges[0].start, 0);
  EXPECT_EQ(ranges[0].length, 5);
  EXPECT_EQ(ranges[1].start, 16);
  EXPECT_EQ(ranges[1].length, 9);
  // Another text mode or label gives other ids.
  AnchorMap other;
  markup.AnchorStructureLinks(rich, 4, "playing", other);
  EXPECT_NE(other.begin()->first, anchors.begin()->first);
}

// A link's range is counted on the label's whole plain text, also where the
// line is no well-formed UTF-8 and a tag stands between the bytes of one
// character: those bytes are one character there.
TEST(LessonInlineMarkupTest, AnchorRangesAreCountedOnTheWholePlainText) {
  struct Case {
    std::string line;
    int start;
    int length;
    int plainLength;
  };
  const std::vector<Case> cases = {
      {"\U0001F600 [\u041A\u043E\u0441\u0442\u044C](Bone.lt) and [b](B)", 3, 5, 14},
      {"\xD0[\x90" "b](x)", 0, 2, 2},  // the link's first byte ends the character before it
      {"[b\xD0](x)\x90", 0, 1, 2},  // its last byte starts the character after it
      // The link holds a middle byte of one character: no character of its own.
      {"a\xE2[\x82](x)\xAC", 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    M markup;
    const std::string rich = markup.FormatInlineText(c.line, kColours);
    const auto plain = static_cast<int>(engine::text::Utf16Length(LessonTextBlocks::StripMarkup(rich)));
    ASSERT_EQ(plain, c.plainLength);
    AnchorMap anchors;
    markup.AnchorStructureLinks(rich, 0, "playing", anchors);
    if (c.length == 0) {
      EXPECT_TRUE(anchors.empty());
      continue;
    }
    ASSERT_FALSE(anchors.empty());
    std::vector<AnchorRange> ranges;
    for (const auto& [id, range] : anchors) {
      EXPECT_LE(range.start + range.length, plain);
      ranges.push_back(range);
    }
    std::sort(ranges.begin(), ranges.end(), [](auto a, auto b) { return a.start < b.start; });
    EXPECT_EQ(ranges[0].start, c.start);
    EXPECT_EQ(ranges[0].length, c.length);
  }
}

learning::ItemRecord Note(std::string id, std::string fragment, std::string block = {},
                          std::string kind = std::string(LessonNotes::kUserNoteKind)) {
  learning::ItemRecord r;
  r.Text1 = std::move(id);
  r.Text4 = std::move(fragment);
  r.Text5 = std::move(block);
  r.Status = std::move(kind);
  return r;
}

TEST(LessonInlineMarkupTest, NoteFragmentsAreMarkedAndLinkedToTheirNote) {
  M markup;
  markup.notesEnabled = true;
  markup.notes = {Note("n1", "thigh   bone"), Note("r1", "long", "", std::string(LessonNotes::kReviewKind)),
                  Note("other", "thigh", "another line entirely")};
  const std::string rich = markup.FormatInlineText("The long thigh bone", kColours);
  bool marked = false;
  const std::string out =
      markup.ApplyNoteMarks(rich, LessonTextBlocks::StripMarkup(rich), "playing", marked);
  EXPECT_TRUE(marked);
  // Each marked character is wrapped on its own, linked to its note.
  EXPECT_NE(out.find("<link=\"note:n1\"><mark=#FDE68AB3><color=#1F2937>t</color></mark></link>"), std::string::npos);
  EXPECT_NE(out.find("<link=\"rec:r1\"><mark=#BFDBFEB3><color=#1E3A8A>l</color></mark></link>"), std::string::npos);
  EXPECT_EQ(LessonTextBlocks::StripMarkup(out), "The long thigh bone");
  EXPECT_EQ(markup.markedNoteIds.count("other"), 0u);  // its block is another line
  // A note is marked once per rendering.
  bool again = false;
  markup.ApplyNoteMarks(rich, LessonTextBlocks::StripMarkup(rich), "playing", again);
  EXPECT_FALSE(again);
}

TEST(LessonInlineMarkupTest, MarksInsideLinksOrOverlappingAnotherNoteAppendAMarker) {
  M markup;
  markup.notesEnabled = true;
  markup.notes = {Note("a", "femur is"), Note("b", "is long")};
  const std::string rich = markup.FormatInlineText("The [femur](Femur.lt) is long", kColours);
  bool marked = false;
  const std::string out = markup.ApplyNoteMarks(rich, LessonTextBlocks::StripMarkup(rich), "playing", marked);
  // "femur" lies inside the structure link: highlighted only, plus a marker link.
  EXPECT_NE(out.find("<mark=#FDE68AB3><color=#1F2937>f</color></mark>"), std::string::npos);
  EXPECT_NE(out.find("<link=\"note:a\"><mark=#FDE68AB3><color=#1F2937> </color></mark></link>"), std::string::npos);
  // Note b overlaps note a: only its marker is appended, at the end.
  const auto markerB = std::string("<link=\"note:b\"><color=#1F2937>\u270E</color></link>");
  EXPECT_NE(out.find(markerB), std::string::npos);
  EXPECT_EQ(out.find("<link=\"note:b\"><mark"), std::string::npos);
  std::string id;
  EXPECT_TRUE(M::TryParseNoteLinkId("NOTE:a", id));
  EXPECT_EQ(id, "a");
  EXPECT_FALSE(M::TryParseNoteLinkId("note:  ", id));
}

TEST(LessonInlineMarkupTest, PhrasesMatchAnyWhiteSpaceIgnoringCase) {
  int start = 0, length = 0;
  EXPECT_TRUE(M::FindPhrase("Бедренная  КОСТЬ длинная", "бедренная кость", start, length));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 16);
  EXPECT_FALSE(M::FindPhrase("text", "  ", start, length));
  EXPECT_EQ(start, -1);
}

}  // namespace
}  // namespace velmora::testing
