/*
 * Drives the lesson screen's view through its public calls and through pointer events, then checks
 * what a reader would see or a listener would receive. The fixture opens a lesson before each test
 * body. Tests subscribe to the view's events with lambdas that collect values, act on the view,
 * and compare the collected values in order. Waiting matters: sizes and scroll ranges are read
 * after layout frames, and delayed arming of progress reports is checked by letting fixed times
 * pass. The width and height limits are plain functions and are tested without a view.
 */
#include <cctype>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/TextField.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "lesson_screen/LessonPanelGeometry.h"
#include "lesson_screen/LessonScreenTest.h"

namespace velmora::testing {
namespace {

using engine::ui::Length;

// Several tests depend on this exact shape. The paragraph must stay the second block, with
// "humerus" at index 4 of its plain text. The summary must name the humerus without a link, so
// that automatic linking has something to do. There is no terms section, so mode 2 has only the
// definition callout to show.
constexpr std::string_view kText =
    "# Arm bones\n\n"
    "The [humerus](Humerus.lt) meets the [ulna](Ulna.lt).\n\n"
    "::: definition\n**Humerus** — the bone of the upper arm.\n:::\n\n"
    "- first\n- second\n\n"
    "## @summary\n\n"
    "The humerus is long.";

// Starts each test with lesson "a" open, which has a summary and a callout. Lesson "b" is plain
// text, for cases where the other text modes have nothing to show.
class LessonScreenViewTest : public LessonScreenTest {
 protected:
  // The entries are filled in before the lesson is opened, because OpenLesson refers to an entry
  // by its id.
  LessonScreenViewTest() {
    entries_->entries = {Entry("a", 1, std::string(kText)), Entry("b", 2, "Plain text only.")};
    OpenLesson("a", false, 10);
  }
  // Pointer events on an element at panel positions.
  template <class TEvent>
  void Send(std::string_view name, float x, float y, int pointer = 0) {
    // Pointer id 0 is the default, so a whole gesture sent without an id belongs to one pointer.
    // Another id stands for a second finger. The position is in panel coordinates, which is why
    // callers derive it from WorldBound.
    engine::ui::PointerData data;
    data.pointerId = pointer;
    data.position = {x, y};
    TEvent event(data);
    Q(name)->SendEvent(event);
  }
  // Fractions reported by SeekRequested, in order of arrival. The lambda that fills it captures
  // the fixture, which outlives the test body.
  std::vector<float> seeks_;
};

TEST_F(LessonScreenViewTest, TheSeekBarReportsPressDragAndReleaseOnlyWhileSeekingIsPossible) {
  view_->SeekRequested.Add([this](float f) { seeks_.push_back(f); });
  auto track = Q(LessonScreenView::kSeekTrack)->WorldBound();
  // The later x positions are multiples of this width. With a width of zero, press, middle and far
  // right would be the same point and the fractions would prove nothing.
  ASSERT_GT(track.width, 0);
  const float y = track.y + 2;
  // Seeking is not allowed yet.
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSeekTrack, track.x, y);
  EXPECT_TRUE(seeks_.empty());
  view_->SetSeekEnabled(true);
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSeekTrack, track.x, y);
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSeekTrack, track.x + track.width * 0.5f, y);
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSeekTrack, track.x + track.width * 3, y, 7);  // another pointer
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSeekTrack, track.x + track.width * 3, y);
  Send<engine::ui::PointerUpEvent>(LessonScreenView::kSeekTrack, track.x + track.width * 3, y);
  // The press at the left edge gives 0 and the move to the middle gives 0.5. Pointer 7 adds
  // nothing, because it did not start the drag. The move to three widths is clamped to 1, and the
  // release there reports 1 once more.
  EXPECT_EQ(seeks_, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
  EXPECT_FALSE(view_->IsSeekDragging());
  // A cancel raises nothing; disabling during a drag ends it.
  seeks_.clear();
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSeekTrack, track.x, y);
  Send<engine::ui::PointerCancelEvent>(LessonScreenView::kSeekTrack, track.x, y);
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSeekTrack, track.x, y);
  view_->SetSeekEnabled(false);
  EXPECT_FALSE(view_->IsSeekDragging());
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSeekTrack, track.x + 10, y);
  // Two presses at the left edge account for both zeros. The cancel and the move after disabling
  // add no entry.
  EXPECT_EQ(seeks_, (std::vector<float>{0.0f, 0.0f}));
  // A text mode other than 0 refuses seeking.
  view_->SetSeekEnabled(true);
  view_->SetTextMode(1);
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSeekTrack, track.x, y);
  // The list was not cleared since the last check, so a size still at 2 means the press in mode 1
  // was refused even though seeking is enabled.
  EXPECT_EQ(seeks_.size(), 2u);
}

TEST_F(LessonScreenViewTest, PlayerTimesAndFillFollowThePosition) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The negative total and the fraction above 1
  // check the clamping: the label shows zero and the fill stops at full width.
  view_->SetPlayerPosition(LessonTime(3725), LessonTime(-4), 1.7f);
  EXPECT_EQ(TextOf(LessonScreenView::kElapsedLabel), "1:02:05");
  EXPECT_EQ(TextOf(LessonScreenView::kTotalLabel), "0:00");
  EXPECT_EQ(Q(LessonScreenView::kSeekFill)->Style().width.value(), Length::Percent(100));
  // Seconds are cut off, not rounded: 59.9 stays at 0:59 and does not become 1:00.
  EXPECT_EQ(LessonScreenView::FormatDuration(LessonTime(59.9)), "0:59");
}

TEST_F(LessonScreenViewTest, TheDisplayModeCyclesAndIsStoredAtOnce) {
  // The first click must give 1, so the view has to start in mode 0. The third click wraps from 2
  // to 0, and the fourth leaves mode 1 for the class check after the loop.
  for (int expected : {1, 2, 0, 1}) {
    ClickButton(LessonScreenView::kDisplayModeButton);
    EXPECT_EQ(view_->TextDisplayMode(), expected);
    // The default of -9 is no valid mode, so a key that was never written cannot pass for a stored
    // 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LessonScreenView::kDisplayModeKey, -9), expected);
  }
  // The class at index 0 belongs to mode 1, the mode in which the loop ended.
  EXPECT_TRUE(Q(LessonScreenView::kTextContainer)->ClassListContains(LessonScreenView::kDisplayModeClasses[0]));
  // A stored value out of range is clamped when a new view reads it.
  for (auto [stored, read] : {std::pair{7, 2}, std::pair{-3, 0}}) {
    engine::PlayerPrefs::SetInt(LessonScreenView::kDisplayModeKey, stored);
    // The value is read when a view starts, so the test leaves the lesson and opens another one
    // after writing the key. 7 then reads as 2, and -3 as 0.
    Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
    OpenLesson("b", false, 5);
    EXPECT_EQ(view_->TextDisplayMode(), read) << stored;
  }
}

TEST_F(LessonScreenViewTest, TextModesShowTheirBlocksAndOnlyModesWithContentAreOffered) {
  auto labels = TextLabels();
  // The heading, the paragraph, the callout and two list items need at least five labels. The
  // assertion also guards the indexing below.
  ASSERT_GE(labels.size(), 5u);
  EXPECT_EQ(labels[0]->PlainText(), "Arm bones");
  EXPECT_TRUE(labels[0]->ClassListContains("lesson-label--level-1"));
  EXPECT_EQ(labels[1]->PlainText(), "The humerus meets the ulna.");
  EXPECT_TRUE(Q(LessonScreenView::kModeButtons[1])->EnabledSelf());
  EXPECT_TRUE(Q(LessonScreenView::kModeButtons[2])->EnabledSelf());  // the definition callout
  ClickButton(LessonScreenView::kModeButtons[1]);
  EXPECT_EQ(view_->TextMode(), 1);
  // Changing the mode replaces the labels, so the list has to be fetched again after each switch.
  labels = TextLabels();
  ASSERT_EQ(labels.size(), 1u);
  // The summary's "humerus" is linked automatically from the full text.
  EXPECT_NE(labels[0]->Text().find("<link="), std::string::npos);
  ClickButton(LessonScreenView::kModeButtons[2]);
  labels = TextLabels();
  ASSERT_EQ(labels.size(), 1u);
  // The callout's fence lines and its kind are not part of the text shown; its bold mark survives
  // only as a tag in the rich text.
  EXPECT_EQ(labels[0]->PlainText(), "Humerus — the bone of the upper arm.");
  EXPECT_NE(labels[0]->Text().find("<b>Humerus</b>"), std::string::npos);

  // Without alternatives the switch is marked and mode 1 falls back to 0.
  view_->SetItemText("Plain text only.");
  view_->SetTextMode(1);
  EXPECT_EQ(view_->TextMode(), 0);
  EXPECT_FALSE(Q(LessonScreenView::kModeButtons[1])->EnabledSelf());
  EXPECT_TRUE(Q(LessonScreenView::kModeSwitch)->ClassListContains(LessonScreenView::kNoAlternativesClass));
}

// Lists render one line per item, also after a lead line of their own
// paragraph; a quoted list loses its quote.
TEST_F(LessonScreenViewTest, ListsRenderOneLinePerItemAfterTheirLead) {
  // No blank line separates "Sources:" from its items, so lead and list arrive as one paragraph
  // and the renderer has to split them. The last item is a list inside a quote.
  view_->SetItemText("Sources:\n- A short atlas of anatomy\n- [Ulna](Ulna.lt) notes\n\n> - quoted item");
  std::vector<std::string> texts;
  std::vector<bool> listItems;
  for (const auto& label : TextLabels()) {
    texts.push_back(label->PlainText());
    listItems.push_back(label->ClassListContains("lesson-label--list"));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Sources:", "\u2022 A short atlas of anatomy", "\u2022 Ulna notes",
                                             "\u2022 quoted item"}));
  EXPECT_EQ(listItems, (std::vector<bool>{false, true, true, true}));
  EXPECT_FALSE(TextLabels()[3]->ClassListContains("lesson-label--quote"));
}

// The first inline mark left in a label's plain text: a doubled marker, or
// a single '*' or '_' against a letter (what an unrendered emphasis leaves).
std::string RawMarkIn(std::string_view plain) {
  // Doubled markers are looked for first, so that a leftover "**" is reported whole and not as a
  // single "*".
  for (std::string_view doubled : {"**", "__", "~~", "++"}) {
    if (plain.find(doubled) != std::string_view::npos) return std::string(doubled);
  }
  // Bytes from 0x80 up count as letters, so Cyrillic text in UTF-8 is covered without decoding it.
  // The parameter is an unsigned char because std::isalnum is undefined for negative values.
  auto letter = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != '*' && plain[i] != '_') continue;
    // A mark needs a letter or digit on at least one side. "2 * 3" passes, since spaces surround
    // the star, while "*bone" returns "*". The index checks keep the first and last characters
    // from reading outside the text.
    if ((i > 0 && letter(plain[i - 1])) || (i + 1 < plain.size() && letter(plain[i + 1]))) {
      return std::string(1, plain[i]);
    }
  }
  return {};
}

// Every shipped lesson, in both languages and every text mode, shows its
// inline marks as formatting: none is left in what the user reads, and each
// kind of mark the lessons use comes out as its tag.
TEST_F(LessonScreenViewTest, TheBuiltInLessonsShowEveryInlineMarkAsFormatting) {
  // Collected over both catalogues and the three modes, so a kind of mark needs to occur only once
  // somewhere in the lessons.
  std::set<std::string> tags;
  for (std::string_view path : {learning::ContentCatalog::kDefaultAssetPath, learning::ContentCatalog::kEnglishAssetPath}) {
    auto asset = engine::Resources::LoadText(path);
    ASSERT_TRUE(asset) << path;
    const auto lessons = engine::json::Deserialize<learning::CatalogFile>(asset->Text());
    // An empty catalogue would skip the loops below and leave its texts unchecked, so it fails
    // here.
    ASSERT_FALSE(lessons.Entries.empty()) << path;
    for (const auto& entry : lessons.Entries) {
      view_->SetItemText(entry.Body);
      for (int mode = 0; mode < 3; ++mode) {
        view_->SetTextMode(mode);
        for (const auto& label : TextLabels()) {
          EXPECT_EQ(RawMarkIn(label->PlainText()), "")
              << path << " " << entry.Id << " mode " << mode << ": " << label->PlainText();
          for (std::string_view tag : {"<b>", "<i>", "<s>", "<u>"}) {
            if (label->Text().find(tag) != std::string::npos) tags.insert(std::string(tag));
          }
        }
      }
    }
  }
  // This also ties the test to the lesson content: if the last struck-through or underlined
  // passage is edited out of the catalogues, the comparison fails although the renderer still
  // works.
  EXPECT_EQ(tags, (std::set<std::string>{"<b>", "<i>", "<s>", "<u>"}));
}

TEST_F(LessonScreenViewTest, TheNavigationRowLeadsToTheNeighboursAndTheOtherModes) {
  // Returns the row's titles from left to right, or an empty list when there is no footer. Each
  // button holds its title as its second child, which the static cast takes to be a text element
  // without checking. The footer is looked up on every call because it may have been rebuilt.
  auto buttonTitles = [this] {
    std::vector<std::string> titles;
    auto footer = Q(LessonTextRenderer::kFooterName);
    if (!footer) return titles;
    for (const auto& button : footer->Children()) {
      titles.push_back(std::static_pointer_cast<engine::ui::TextElement>(button->ElementAt(1))->Text());
    }
    return titles;
  };
  // Mode 0 of item a: no previous item, the catalogue, then the summary.
  EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Назад в каталог", "Кратко"}));
  view_->SetNeighbourItems("Before", "After");
  // "After" is missing on purpose: in mode 0 the forward place belongs to the summary, not to the
  // next item.
  EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Before", "Назад в каталог", "Кратко"}));
  view_->SetTextMode(2);
  // In mode 2 the way back leads to the summary, and only now does the way forward leave the item.
  // Reading forward therefore passes through the modes before it reaches the next lesson.
  EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Кратко", "Назад в каталог", "After"}));
  int next = 0;
  view_->NextItemClicked.Add([&] { ++next; });
  auto footer = Q(LessonTextRenderer::kFooterName);
  // Index 2 is the "After" button from the row just checked, so invoking it must raise
  // NextItemClicked.
  std::static_pointer_cast<engine::ui::Button>(footer->ElementAt(2))->Clicked().Invoke();
  EXPECT_EQ(next, 1);
  // Text without alternatives and neighbours: only the catalogue button.
  view_->SetItemText("Plain text only.");
  // An empty title means that there is no such neighbour, so its button is left out.
  view_->SetNeighbourItems("", "");
  EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Назад в каталог"}));
}

TEST_F(LessonScreenViewTest, ScrollingReportsTheReadingPositionOnlyOnceArmed) {
  std::vector<std::pair<std::string, float>> reports;
  view_->PlaybackProgressed.Add([&](std::string mode, float f) { reports.emplace_back(mode, f); });
  std::string longText;
  // Sixty paragraphs make the text far taller than its panel. The summary added afterwards is what
  // lets the test resume in that mode.
  for (int i = 0; i < 60; ++i) longText += "Paragraph " + std::to_string(i) + " of a long lesson.\n\n";
  longText += "## @summary\n\nShort.";
  view_->SetItemText(longText);
  // The scroll range is known only after layout, so some frames must pass before HighValue is
  // read.
  Frames(3);
  auto scroll = view_->DocumentRoot()->Q<engine::ui::ScrollView>(LessonScreenView::kTextScrollView);
  ASSERT_GT(scroll->VerticalScroller().HighValue(), 100.0f);
  view_->ArmProgressReporting();
  // Arming is delayed: it has not happened after 0.05 s, but has by 0.15 s. Scrolling before that
  // would not count as reading.
  Seconds(0.05);
  EXPECT_FALSE(view_->IsProgressArmed());
  Seconds(0.1);
  EXPECT_TRUE(view_->IsProgressArmed());
  scroll->VerticalScroller().SetValue(scroll->VerticalScroller().HighValue() / 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "playing");
  // The reported value is the scroll position divided by the range, so half of HighValue gives
  // about 0.5. Mode 0 is reported under the name "playing".
  EXPECT_NEAR(reports[0].second, 0.5f, 0.01f);
  EXPECT_EQ(Q(LessonScreenView::kReadingProgressFill)->Style().width.value().unit, engine::ui::LengthUnit::Percent);
  // A resume disarms until its second restore, 120 ms later.
  view_->ResumeAt("summary", 0.0f);
  EXPECT_EQ(view_->TextMode(), 1);
  Seconds(0.05);
  // Only 50 ms have passed since the resume, so this change of position comes before the second
  // restore and must not be reported as reading.
  scroll->VerticalScroller().SetValue(20);
  EXPECT_EQ(reports.size(), 1u);
  Seconds(0.15);
  EXPECT_TRUE(view_->IsProgressArmed());
  // A new item's text cancels a pending arming.
  view_->ArmProgressReporting();
  view_->SetItemText("Plain text only.");
  // Longer than the arming delay, so a timer left over from the previous text would have fired by
  // now.
  Seconds(0.2);
  EXPECT_FALSE(view_->IsProgressArmed());
}

// A text that fits its panel has nothing to scroll: once reporting is armed
// it counts as read to its end. A long one still has to be scrolled there.
TEST_F(LessonScreenViewTest, ATextThatFitsItsPanelIsReadToItsEndOnceArmed) {
  std::vector<std::pair<std::string, float>> reports;
  view_->PlaybackProgressed.Add([&](std::string mode, float f) { reports.emplace_back(mode, f); });
  auto scroll = view_->DocumentRoot()->Q<engine::ui::ScrollView>(LessonScreenView::kTextScrollView);
  view_->SetItemText("Plain text only.");
  Frames(3);
  // Precondition for this part: the short text leaves practically no scroll range, with half a
  // unit allowed for rounding in the layout.
  ASSERT_LE(scroll->VerticalScroller().HighValue(), 0.5f);
  view_->ArmProgressReporting();
  Seconds(0.05);
  EXPECT_TRUE(reports.empty()) << "not armed yet";
  Seconds(0.1);
  // Nothing was scrolled. The arming itself produces the single report, with the fraction 1.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, float>>{{"playing", 1.0f}}));
  Seconds(0.5);
  EXPECT_EQ(reports.size(), 1u) << "once per arming";
  // A resume in another mode arms after its second restore, and reports there.
  reports.clear();
  view_->SetItemText(std::string(kText));
  Frames(3);
  // The short summary fits its panel, so the saved 0.4 has no position to return to and the report
  // is 1. The waits of 0.1 s and then 0.05 s enclose the 120 ms of the second restore.
  view_->ResumeAt("summary", 0.4f);
  Seconds(0.1);
  EXPECT_TRUE(reports.empty());
  Seconds(0.05);
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, float>>{{"summary", 1.0f}}));

  // A long text reports nothing until it is scrolled, and 1 only at its end.
  reports.clear();
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "Paragraph " + std::to_string(i) + " of a long lesson.\n\n";
  view_->SetItemText(longText);
  Frames(3);
  view_->ArmProgressReporting();
  Seconds(0.5);
  EXPECT_TRUE(reports.empty());
  auto& scroller = scroll->VerticalScroller();
  scroller.SetValue(scroller.HighValue() * 0.9f);
  scroller.SetValue(scroller.HighValue());
  // Arming gave no report here, so both entries come from the two scroll steps, 0.9 first and the
  // end second.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NEAR(reports[0].second, 0.9f, 0.01f);
  EXPECT_FLOAT_EQ(reports[1].second, 1.0f);
}

TEST_F(LessonScreenViewTest, AStructureLinkRaisesItsNameAndTurnsVisited) {
  std::vector<std::string> clicked;
  view_->TextLinkClicked.Add([&](std::string name) { clicked.push_back(name); });
  auto label = TextLabels()[1];
  // The pointer form of any_cast returns null when the label carries another type, which the next
  // assertion turns into a readable failure.
  const auto* info = std::any_cast<LabelInfo>(&label->UserData());
  ASSERT_TRUE(info);
  ASSERT_EQ(info->Anchors.size(), 2u);
  std::string humerusAnchor;
  for (const auto& [id, range] : info->Anchors) {
    // Anchor ids are not fixed, so the link is found by its place in the plain text: "The " takes
    // indices 0 to 3, and "humerus" starts at 4.
    if (range.start == 4) humerusAnchor = id;
  }
  ASSERT_FALSE(humerusAnchor.empty());
  engine::ui::PointerUpLinkTagEvent up(humerusAnchor, "humerus");
  label->SendEvent(up);
  // Listeners get the link's target from the lesson text, not the anchor id that the event
  // carried.
  EXPECT_EQ(clicked, std::vector<std::string>{"Humerus.lt"});
  // The text was rebuilt with the visited colour.
  EXPECT_NE(TextLabels()[1]->Text().find(std::string(LessonTextRules::kLightColours.visited) + ">humerus"),
            std::string::npos);
}

TEST_F(LessonScreenViewTest, TheNoteEditorAsksForAFragmentAndATextBeforeItSaves) {
  std::vector<std::string> added;
  // The four arguments are joined into one string, so a single comparison checks their values and
  // their order.
  view_->NoteAdded.Add([&](std::string fragment, std::string block, std::string mode, std::string note) {
    added.push_back(fragment + "|" + block + "|" + mode + "|" + note);
  });
  view_->SetNotesEnabled(true);
  ClickButton(LessonScreenView::kAddNoteButton);
  EXPECT_TRUE(view_->IsNoteEditorOpen());
  EXPECT_EQ(TextOf(LessonScreenView::kNoteHintLabel), "Сначала выделите часть текста.");
  ClickButton(LessonScreenView::kNoteSaveButton);
  EXPECT_TRUE(added.empty());
  // Select "humerus meets" (indices 13 back to 4) in the second label.
  auto label = TextLabels()[1];
  // The range is given end first, as when a reader drags from right to left. 4 is the first letter
  // of "humerus" and 17 is the place after "meets", so 13 characters are selected.
  label->Selection().SelectRange(17, 4);
  ASSERT_TRUE(view_->BeginNoteFromSelection(*label));
  EXPECT_EQ(view_->SelectedFragment(), "humerus meets");
  EXPECT_EQ(TextOf(LessonScreenView::kNoteEditorCaptionLabel), "«humerus meets»");
  auto field = view_->DocumentRoot()->Q<engine::ui::TextField>(LessonScreenView::kNoteTextField);
  // Spaces alone count as no note, so saving shows the second hint and raises no event.
  field->SetValue("   ");
  ClickButton(LessonScreenView::kNoteSaveButton);
  EXPECT_EQ(TextOf(LessonScreenView::kNoteHintLabel), "Сначала напишите заметку.");
  field->SetValue("  check this ");
  ClickButton(LessonScreenView::kNoteSaveButton);
  ASSERT_EQ(added.size(), 1u);
  // The fragment is plain text as selected, while the block is the lesson's source with its link
  // markup. The note arrives with its outer spaces trimmed.
  EXPECT_EQ(added[0], "humerus meets|The [humerus](Humerus.lt) meets the [ulna](Ulna.lt).|playing|check this");
  // The presenter's store keeps nothing: it says so and turns the notes off again.
  EXPECT_EQ(status_->notices, std::vector<std::string>{"Заметки сейчас не сохраняются, эта заметка не записана."});
  EXPECT_FALSE(Q(LessonScreenView::kAddNoteButton)->ClassListContains(LessonScreenView::kAddNoteOnClass));
  EXPECT_FALSE(view_->IsNoteEditorOpen());
}

TEST_F(LessonScreenViewTest, ACaptionWithoutTextHidesItsSecondLine) {
  // With both lines blank the whole panel stays hidden. With a title alone the panel shows and
  // only the text line is hidden.
  view_->ShowCueCaption("", "  ");
  EXPECT_FALSE(Shown(LessonScreenView::kCueCaptionPanel));
  view_->ShowCueCaption("Humerus", " ");
  Frames(2);
  EXPECT_TRUE(Shown(LessonScreenView::kCueCaptionPanel));
  EXPECT_FALSE(Shown(LessonScreenView::kCueCaptionTextLabel));
  // Landscape: the caption stands right of the side panel.
  const auto caption = Q(LessonScreenView::kCueCaptionPanel)->WorldBound();
  const auto side = Q(LessonScreenView::kSidePanel)->WorldBound();
  // The gap to the side panel is 24 pixels, with one pixel allowed for layout rounding.
  EXPECT_GE(caption.x, side.x + side.width + 24 - 1);
  EXPECT_EQ(view_->GetLayoutKind(), 2);
  EXPECT_NEAR(view_->GetViewerLeftInset(), side.x + side.width, 1.0f);
  EXPECT_EQ(view_->GetViewerBottomInset(), 0.0f);
}

TEST(LessonPanelGeometryTest, SizesAreClampedToTheirLimits) {
  using G = LessonPanelGeometry;
  struct WidthCase {
    float content, min, max;
  };
  // At 700 the maximum would fall below the 480 minimum, so both are 480. At 300 both drop to 299,
  // one less than the content. At 1280 there is room to resize, up to 920, which leaves 360 beside
  // the panel.
  for (auto c : {WidthCase{700, 480, 480}, WidthCase{300, 299, 299}, WidthCase{1280, 480, 920}}) {
    EXPECT_EQ(G::MinPanelWidth(c.content), c.min) << c.content;
    EXPECT_EQ(G::MaxPanelWidth(c.content), c.max) << c.content;
  }
  EXPECT_EQ(G::MaxPanelHeight(true, 1000, false), 794);
  EXPECT_EQ(G::MaxPanelHeight(true, 1000, true), 904);
  // A small height cannot push the limit under 56, the same floor that ClampHeight applies to 40
  // below.
  EXPECT_EQ(G::MaxPanelHeight(true, 150, false), 56);
  EXPECT_EQ(G::MaxPanelHeight(false, 0, true), 220);
  EXPECT_EQ(G::ClampHeight(40, 794), 56);
  EXPECT_EQ(G::ClampHeight(900, 794), 794);
  // The panel's 480 plus the 24 gap gives 504. The next line takes that and another 48 from 1280,
  // leaving 728, which is capped at 320.
  EXPECT_EQ(G::CaptionLeft(true, 480, 0, 1280), 504);
  EXPECT_EQ(G::ClampCaptionWidth(1280 - 504 - 48), 320);
  EXPECT_EQ(G::ClampCaptionWidth(150), 150);
  EXPECT_EQ(G::CaptionLeft(false, 0, 0, 1280), 744);
  EXPECT_EQ(G::ClampCaptionWidth(-1), 320);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST_F(LessonScreenViewTest, DraggingThePanelsEdgeResizesItAndStoresTheWidthOnRelease) {
  // The grip is measured from the panel's right edge, so layout must have run before the bounds
  // are read.
  Frames(2);
  const auto side = Q(LessonScreenView::kSidePanel)->WorldBound();
  const float right = side.x + side.width;
  const float y = side.y + side.height / 2;
  // 30 px left of the edge is no grip.
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSidePanel, right - 30, y);
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSidePanel, right + 70, y);
  Send<engine::ui::PointerUpEvent>(LessonScreenView::kSidePanel, right + 70, y);
  // This gesture went through press, move and release, so a missing key shows that the press was
  // never taken as a grip.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(LessonScreenView::kPanelWidthKey));
  // 10 px left of it is; a move inside the dead zone changes nothing.
  Send<engine::ui::PointerDownEvent>(LessonScreenView::kSidePanel, right - 10, y);
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSidePanel, right - 7, y);
  // The keyword Null means that no inline width is set, so the stylesheet still decides the size
  // after a move of 3 pixels.
  EXPECT_EQ(Q(LessonScreenView::kSidePanel)->Style().width.keyword(), engine::ui::StyleKeyword::Null);
  Send<engine::ui::PointerMoveEvent>(LessonScreenView::kSidePanel, right + 90, y);
  // The width grows by the distance from the press, from right - 10 to right + 90, which is 100.
  // The panel does not jump its edge to the pointer.
  EXPECT_EQ(Q(LessonScreenView::kSidePanel)->Style().width.value(), Length::Pixels(side.width + 100));
  // Nothing is stored while the pointer is still down; the key appears with the release.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(LessonScreenView::kPanelWidthKey));
  Frames(2);
  Send<engine::ui::PointerUpEvent>(LessonScreenView::kSidePanel, right + 90, y);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(LessonScreenView::kPanelWidthKey), side.width + 100);
  // The viewer's inset follows the panel.
  Frames(2);
  EXPECT_NEAR(view_->GetViewerLeftInset(), right + 100, 1.0f);
}

// Returning from a pause raises nothing. Entering a pause and hiding the view each raise the event
// once, so the counter goes 0, 1, 2.
TEST_F(LessonScreenViewTest, PausingOrDisablingTheViewAsksToWriteTheProgress) {
  int suspended = 0;
  view_->ScreenSuspending.Add([&] { ++suspended; });
  view_->OnApplicationPause(false);
  EXPECT_EQ(suspended, 0);
  view_->OnApplicationPause(true);
  EXPECT_EQ(suspended, 1);
  view_->Hide();
  EXPECT_EQ(suspended, 2);
}

}  // namespace
}  // namespace velmora::testing
