// The text follows the narration: where the narration reads, and the lines
// the lesson screen marks and keeps in view while it plays.
#include "engine/ui/ScrollView.h"
#include "learning/MarkdownRichTextConverter.h"
#include "lesson_screen/LessonReadAlong.h"
#include "lesson_screen/LessonScreenTest.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRenderer.h"

namespace velmora::testing {
namespace {

using Cue = LessonCueTimes::Cue;

// Cues pin the places of their links; between them, and on to the end of the
// narrated body (here the sources line), the place moves evenly with time.
TEST(LessonReadAlongTest, CuesPinTheirLinksAndThePlaceMovesEvenlyBetweenThem) {
  const std::string text = "Start [a](A) then\r\n[b](B) and [c](C) end.\r\n\r\nSources:\r\n- a book";
  const std::string normalised = LessonTextBlocks::NormalizeLineEnds(text);
  const double a = static_cast<double>(normalised.find("[a]"));
  const double c = static_cast<double>(normalised.find("[c]"));
  const double end = static_cast<double>(normalised.find("Sources"));
  learning::MarkdownRichTextConverter markdown;
  // B comes up after C although it stands before it: no pin.
  const LessonReadAlong along(text, {Cue{"A", 2000}, Cue{"c", 3000}, Cue{"b", 6000}}, LessonTime(10), markdown);
  struct Case {
    double seconds;
    double place;
  };
  for (const auto& t : {Case{-1, 0}, Case{0, 0}, Case{1, a / 2}, Case{2, a}, Case{2.5, (a + c) / 2}, Case{3, c},
                        Case{6.5, (c + end) / 2}, Case{10, end - 1}, Case{12, end - 1}}) {
    EXPECT_EQ(along.PlaceAt(LessonTime(t.seconds)), static_cast<std::size_t>(t.place)) << t.seconds;
  }
  EXPECT_EQ(LessonReadAlong(text, {}, LessonTime(0), markdown).PlaceAt(LessonTime(1)), std::string::npos);
  EXPECT_EQ(LessonReadAlong("Sources:\nx", {}, LessonTime(5), markdown).PlaceAt(LessonTime(1)), std::string::npos);
  EXPECT_EQ(LessonReadAlong(text, {}, LessonTime(10), markdown).PlaceAt(LessonTime(5)),
            static_cast<std::size_t>(end / 2));
}

// Each line the renderer tracks covers its own text, in order: a paragraph
// that goes on as a list ends where its lead ends, and its list's last item
// runs to the block's end. In the summary, whose blocks get links to the names
// of the full text, the places are those of the text as it stands.
TEST(LessonReadAlongTest, ALeadAndItsListKeepTheirPlacesInTheText) {
  struct Case {
    std::string text;
    int mode;
    std::vector<std::string> covered;
  };
  const std::vector<Case> cases = {
      {"Intro.\n\nSources:\n- one\n- two", 0, {"Intro.", "Sources:", "- one\n", "- two"}},
      {"[ium](m)\n\n# @summary\n\nium\n- x", 1, {"ium", "- x"}},
      {"[ium](m)\n\n# @summary\n\n- ium\n- x", 1, {"- ium\n", "- x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto sections = LessonTextBlocks::SplitSections(c.text);
    LessonInlineMarkup markup;
    LessonTextRenderer::Actions actions;
    LessonTextRenderer renderer(markup, actions);
    auto container = std::make_shared<engine::ui::VisualElement>();
    LessonTextRenderer::Input input;
    input.text = c.text;
    input.sections = &sections;
    input.mode = c.mode;
    renderer.Render(*container, input);
    std::vector<std::string> covered;
    for (const auto& line : renderer.Lines()) {
      ASSERT_LE(line.start, line.end);
      ASSERT_LE(line.end, c.text.size());
      covered.push_back(c.text.substr(line.start, line.end - line.start));
    }
    EXPECT_EQ(covered, c.covered);
  }
}

constexpr std::string_view kBody =
    "# The arm\n\n"
    "The [humerus](Humerus.lt) is the bone of the upper arm.\n\n"
    "- the [ulna](Ulna.lt) lies inside\n- the [radius](Radius.lt) lies outside\n\n"
    "> Bones grow.\n\n"
    "Sources:\n- An atlas\n\n"
    "## @summary\n\nThe humerus and the ulna.";

class LessonReadAlongViewTest : public LessonScreenTest {
 protected:
  LessonReadAlongViewTest() {
    entries_->entries = {Entry("arm", 1, std::string(kBody))};
    cues_->cues["arm"] = {{"Humerus.lt", 10.0}, {"Ulna.lt", 40.0}, {"Radius.lt", 70.0}};
    narration_->length = LessonTime(100);
  }
  // The texts of the labels inside the lines that the narration is reading.
  std::vector<std::string> Reading() {
    std::vector<std::string> out;
    for (const auto& line : Q(LessonScreenView::kTextContainer)->Query<engine::ui::VisualElement>(
             {}, LessonScreenView::kReadingLineClass)) {
      for (const auto& label : line->Query<engine::ui::Label>({}, LessonTextRenderer::kLabelClass)) {
        out.push_back(LessonTextBlocks::StripMarkup(label->Text()));
      }
    }
    return out;
  }
  void Progress(double seconds) {
    narration_->progress.Invoke(LessonTime(seconds), LessonTime(100 - seconds), static_cast<float>(seconds / 100));
  }
};

TEST_F(LessonReadAlongViewTest, TheLinesTheNarrationReadsAreMarkedInTheFullTextOnly) {
  OpenLesson("arm");
  ASSERT_TRUE(presenter_->NarrationReady());
  Progress(0);  // loaded, not started: nothing is read yet
  EXPECT_TRUE(Reading().empty());
  ClickButton(LessonScreenView::kPlayButton);
  Frames(2);
  struct Case {
    double seconds;
    std::vector<std::string> reading;
  };
  const std::vector<Case> cases = {
      {1, {"The arm"}},
      {20, {"The humerus is the bone of the upper arm."}},
      {45, {"\u2022 the ulna lies inside"}},
      {75, {"\u2022 the radius lies outside"}},
      {99, {"Bones grow."}},  // the sources are not narrated
  };
  for (const auto& c : cases) {
    Progress(c.seconds);
    EXPECT_EQ(Reading(), c.reading) << c.seconds;
  }
  // The summary is not what the narration reads; back in the full text the
  // line is marked again.
  view_->SetTextMode(1);
  EXPECT_TRUE(Reading().empty());
  view_->SetTextMode(0);
  EXPECT_EQ(Reading(), cases.back().reading);
  // A seek moves the mark at once.
  view_->SeekRequested.Invoke(0.45f);
  EXPECT_EQ(Reading(), cases[2].reading);
}

TEST_F(LessonReadAlongViewTest, WhilePlayingTheReadLineComesIntoView) {
  std::string body = "[humerus](Humerus.lt) first.\n\n";
  for (int i = 0; i < 40; ++i) body += "Paragraph " + std::to_string(i) + " about the arm and its bones.\n\n";
  body += "Last, the [ulna](Ulna.lt).";
  entries_->entries = {Entry("long", 1, body)};
  cues_->cues["long"] = {{"Ulna.lt", 90.0}};
  OpenLesson("long");
  auto scroll = view_->DocumentRoot()->Q<engine::ui::ScrollView>(LessonScreenView::kTextScrollView);
  ASSERT_GT(scroll->ScrollRange().y, 100.0f);
  ClickButton(LessonScreenView::kPlayButton);
  Frames(2);
  Progress(95);
  Frames(2);
  EXPECT_EQ(Reading(), std::vector<std::string>{"Last, the ulna."});
  EXPECT_GT(scroll->ScrollOffset().y, scroll->ScrollRange().y / 2);
}

}  // namespace
}  // namespace velmora::testing
