/*
 * Drives the lesson screen through its view's events and its narration player's events, then
 * checks what reaches the labels, the timeline, the analytics, the stored progress and the
 * settings. Tests change the fakes first, because opening a lesson reads entries, cues and saved
 * progress. OpenLesson then fills view_ and presenter_, which the later steps use. Where a step
 * goes through navigation, Frames lets the screens change before the top screen is checked. Times
 * handed to the narration and timeline are in seconds, while the cue table is in milliseconds.
 */
#include <any>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/PreferencesStore.h"
#include "home/ItemOpenRequest.h"
#include "lesson_screen/LessonScreenTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

// Holds three structure links, which become cues, and one preview link, which does not. The text
// is 162 characters long with the first link at offset 4, and the estimated cue time checked below
// depends on both numbers.
constexpr std::string_view kBody =
    "The [humerus](Humerus.lt) is the bone of the upper arm. Below it lie the [ulna](Ulna.lt) and the "
    "[radius](Radius.lt).\n\nA [preview](preview:images/arm) of the arm.";

class LessonScreenPresenterTest : public LessonScreenTest {
 protected:
  LessonScreenPresenterTest() {
    // The index doubles as the lesson's number and gives the order in which neighbours are found:
    // arm-1, arm-2, arm-3.
    entries_->entries = {Entry("arm-1", 1, std::string(kBody)), Entry("arm-2", 2, std::string(kBody)),
                         Entry("arm-3", 3, std::string(kBody))};
    // Only arm-1 has an explicit cue, and that is what makes its narration load. A test that needs
    // the player bar must open arm-1 or add cues to another entry.
    cues_->cues["arm-1"] = {{"Ulna.lt", 10.0}};
  }
  // Gives the request passed to the loading screen, or null when another screen is on top or the
  // first argument has a different type, since the pointer form of any_cast does not throw. The
  // result points into the history, so read it before navigating again.
  const ItemOpenRequest* OpenedItem() {
    if (TopScreen() != "LoadingScreenView") return nullptr;
    return std::any_cast<ItemOpenRequest>(&History().History().back().args.At(0));
  }
};

TEST_F(LessonScreenPresenterTest, AnItemIsShownItsPartsLoadedAndItsNarrationDownloadedAndPlayed) {
  OpenLesson("arm-1");
  ASSERT_TRUE(presenter_->CurrentItem());
  EXPECT_EQ(TextOf(LessonScreenView::kTitleLabel), "Lesson arm-1");
  // The application's real localization is in use, so expected captions and notices are its
  // Russian texts.
  EXPECT_EQ(TextOf(LessonScreenView::kCaptionLabel), "Урок");
  EXPECT_GT(ModelParts(), 0);
  // The narration is ready: the player bar plays and steps, cue times reach the timeline.
  EXPECT_TRUE(presenter_->NarrationReady());
  EXPECT_EQ(narration_->loads, std::vector<std::string>{"arm-1"});
  EXPECT_TRUE(Q(LessonScreenView::kPlayButton)->EnabledSelf());
  EXPECT_TRUE(Q(LessonScreenView::kNextCueButton)->EnabledSelf());
  // The fake clip lasts 100 seconds and nothing has played, so the label shows the full 1:40.
  EXPECT_EQ(TextOf(LessonScreenView::kTotalLabel), "1:40");
  // The explicit cue wins over the text position; text cues follow the
  // narration's length; the preview link is no cue.
  EXPECT_EQ(timeline_->cueTimes.size(), 3u);
  // The fixture's cue of 10.0 seconds is stored as 10000 milliseconds.
  EXPECT_DOUBLE_EQ(timeline_->cueTimes.at("Ulna.lt"), 10000.0);
  EXPECT_GT(timeline_->cueTimes.at("Humerus.lt"), 0.0);
  EXPECT_EQ(timeline_->cueTimes.count("preview:images/arm"), 0u);
  EXPECT_NE(std::find(timeline_->journal.begin(), timeline_->journal.end(), "start arm-1"), timeline_->journal.end());
  // The two spaces surround an empty section id, because no section lists arm-1 here.
  EXPECT_EQ(analytics_->events.front(), "opened arm-1  Lesson arm-1 1");

  ClickButton(LessonScreenView::kPlayButton);
  Frames(2);
  EXPECT_TRUE(narration_->playing);
  EXPECT_TRUE(Shown(LessonScreenView::kPauseButton));
  // Play on the fake sets a flag and moves no time, so the test reports progress itself: elapsed,
  // remaining and fraction of the 100 second clip.
  narration_->progress.Invoke(LessonTime(25), LessonTime(75), 0.25f);
  EXPECT_EQ(TextOf(LessonScreenView::kElapsedLabel), "0:25");
  EXPECT_EQ(Q(LessonScreenView::kSeekFill)->Style().width.value(), engine::ui::Length::Percent(25));
  EXPECT_DOUBLE_EQ(timeline_->times.back(), 25.0);
  ClickButton(LessonScreenView::kPauseButton);
  EXPECT_FALSE(narration_->playing);
  EXPECT_TRUE(Shown(LessonScreenView::kPlayButton));
}

TEST_F(LessonScreenPresenterTest, AFailedDownloadRunsOnTheEstimatedDuration) {
  // Must be set before the lesson opens, as the fake reads it when the load is requested.
  narration_->available = false;
  OpenLesson("arm-1");
  EXPECT_FALSE(presenter_->NarrationReady());
  EXPECT_FALSE(Q(LessonScreenView::kPlayButton)->EnabledSelf());
  EXPECT_EQ(TextOf(LessonScreenView::kPlayerTitleLabel), "У этого урока нет озвучки");
  struct Case {
    std::size_t length;
    double seconds;
  };
  // The estimate takes 16 characters a second and keeps the result between 45 and 720 seconds:
  // 1000 characters give 62.5, 200 would give 12.5 and are raised to 45, and 20000 would give 1250
  // and are cut to 720.
  for (auto [length, seconds] : {Case{1000, 62.5}, Case{200, 45}, Case{20000, 720}}) {
    EXPECT_DOUBLE_EQ(LessonCueTimes::EstimateDuration(std::string(length, 'a')).count(), seconds);
  }
  // Cues still come from the text, scaled to the estimate (the body's length gives 45 s).
  const double humerus = timeline_->cueTimes.at("Humerus.lt");
  // The link starts at offset 4 of 162 characters, so its cue falls at 4 / 162 of 45000 ms, about
  // 1111 ms.
  EXPECT_NEAR(humerus, 4.0 / kBody.size() * 45000.0, 1.0);
}

// Unlike the failed download above, the player is never asked here: the list of loads stays empty.
TEST_F(LessonScreenPresenterTest, AnItemWithoutCuesOrClipStartsNoDownload) {
  OpenLesson("arm-2");
  EXPECT_TRUE(narration_->loads.empty());
  EXPECT_FALSE(Q(LessonScreenView::kPlayButton)->EnabledSelf());
}

TEST_F(LessonScreenPresenterTest, AnUnknownIdShowsTheFirstEntryAndAnEmptyCatalogueLeavesTheScreen) {
  OpenLesson("nope");
  EXPECT_EQ(presenter_->CurrentItem()->Id, "arm-1");
  Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
  entries_->entries.clear();
  // Opened directly, since OpenLesson casts the top record to the lesson's own types and this
  // lesson does not stay on top.
  Navigation().OpenScreenByName("LessonScreenView", {std::string("arm-1"), true});
  Frames(5);
  // Not left on top without handlers: back on the screen below, with a word why.
  EXPECT_EQ(TopScreen(), "EntryListView");
  EXPECT_EQ(status_->notices, std::vector<std::string>{"Этот урок недоступен."});
}

TEST_F(LessonScreenPresenterTest, NeighboursComeFromTheSectionOrFromAllPlayableItemsInOrder) {
  // The row order decides, not the entry numbers: arm-3 stands before arm-1 in the section, so it
  // is the previous item and nothing follows arm-1.
  sections_->rows["s"] = {{"arm-3", "1", ""}, {"arm-1", "2", ""}};
  OpenLesson("arm-1");
  EXPECT_EQ(presenter_->PreviousItemId(), "arm-3");
  EXPECT_EQ(presenter_->NextItemId(), "");
  // An item the section lists but cannot play falls back to every playable entry by number then id.
  sections_->rows["s"] = {{"arm-1", "1", ""}, {"arm-9", "2", ""}};
  // Added at the back of the list on purpose: in list order arm-1 would come before arm-2, so
  // finding arm-0 there proves that the entries are sorted.
  entries_->entries.push_back(Entry("arm-0", 2, std::string(kBody)));
  entries_->entries.push_back(Entry("arm-x", 0, ""));
  Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
  OpenLesson("arm-2");
  // Numbers 1, 2, 2, 3: arm-0 comes before arm-2 by its id.
  EXPECT_EQ(presenter_->PreviousItemId(), "arm-0");
  EXPECT_EQ(presenter_->NextItemId(), "arm-3");
}

TEST_F(LessonScreenPresenterTest, TheNextItemMarksThisOneCompleteOnceAndOpensThroughTheLoadingScreen) {
  OpenLesson("arm-2");
  view_->NextItemClicked.Invoke();
  Frames(2);
  EXPECT_EQ(Progress().CompletedIds().count("arm-2"), 1u);
  ASSERT_TRUE(OpenedItem());
  EXPECT_EQ(OpenedItem()->ItemId, "arm-3");
  // The order is part of the check: the move to the next item is reported first, then the
  // completion, then the closing, which already counts the lesson as done.
  const std::vector<std::string> expected = {"opened arm-2  Lesson arm-2 2", "next arm-2 arm-3",
                                             "completed arm-2 next_item", "closed arm-2 0 done next_item"};
  EXPECT_EQ(analytics_->events, expected);
  // The covered lesson gave its parts back to the scene.
  Frames(2);
  EXPECT_EQ(ModelParts(), 0);
}

// With no item after arm-3 the screen stays open, so the button can be pressed again; the second
// press must not report another completion.
TEST_F(LessonScreenPresenterTest, TheLastItemsNextButtonOnlyCompletesIt) {
  OpenLesson("arm-3");
  view_->NextItemClicked.Invoke();
  view_->NextItemClicked.Invoke();
  EXPECT_EQ(TopScreen(), "LessonScreenView");
  EXPECT_EQ(Progress().CompletedIds().count("arm-3"), 1u);
  EXPECT_EQ(std::count_if(analytics_->events.begin(), analytics_->events.end(),
                          [](const std::string& e) { return e.rfind("completed", 0) == 0; }),
            1);
}

TEST_F(LessonScreenPresenterTest, ReadingProgressStoresTheResumeRecordAndCompletesAtTheEnd) {
  // A text long enough to scroll: only the reports below move its progress.
  std::string body(kBody);
  // Without the added paragraphs the text could fit its panel, and such a lesson completes by
  // itself, which would spoil the first cases.
  for (int i = 0; i < 40; ++i) body += "\n\nParagraph " + std::to_string(i) + " of the lesson.";
  entries_->entries[0] = Entry("arm-1", 1, body);
  OpenLesson("arm-1");
  struct Case {
    std::string mode;
    float fraction;
    bool stored;
    bool completed;
  };
  // The cases run in order on one lesson and build on each other. Summary at 0.5 stores a record,
  // and playing at 0.02 removes it again, as anything under 0.03 is too early to resume. From 0.98
  // the record goes in either mode, but the lesson is completed in the playing mode alone, so the
  // completing case has to come last.
  const Case cases[] = {
      {"summary", 0.5f, true, false}, {"playing", 0.02f, false, false}, {"playing", 0.0299f, false, false},
      {"playing", 0.03f, true, false}, {"playing", 0.5f, true, false},  {"summary", 0.98f, false, false},
      {"playing", 0.98f, false, true},
  };
  for (const auto& c : cases) {
    view_->PlaybackProgressed.Invoke(c.mode, c.fraction);
    auto state = Progress().TryGetState("arm-1");
    EXPECT_EQ(state.has_value(), c.stored) << c.mode << " " << c.fraction;
    if (state && c.stored) {
      EXPECT_EQ(state->Status, c.mode);
      EXPECT_FLOAT_EQ(state->Progress, c.fraction);
    }
    EXPECT_EQ(Progress().CompletedIds().count("arm-1") == 1, c.completed) << c.mode << " " << c.fraction;
  }
  // Only the default mode moved the timeline.
  EXPECT_EQ(timeline_->progresses, (std::vector<float>{0.02f, 0.0299f, 0.03f, 0.5f, 0.98f}));
}

// A lesson whose whole text fits its panel is read once it is shown: its
// progress is full and it is completed, as scrolling a long one to its end
// would do.
TEST_F(LessonScreenPresenterTest, ALessonWhoseTextFitsIsCompletedOnceShown) {
  entries_->entries.push_back(Entry("short-1", 4, "The skeleton carries the body."));
  OpenLesson("short-1");
  // Completion follows the showing of the text rather than the opening call, so some time has to
  // pass first.
  Seconds(0.2);
  EXPECT_EQ(Progress().CompletedIds().count("short-1"), 1u);
  EXPECT_FLOAT_EQ(Progress().GetProgress("short-1"), 1.0f);
  EXPECT_FALSE(Progress().TryGetState("short-1")) << "nothing to resume";
  ASSERT_FALSE(timeline_->progresses.empty());
  EXPECT_FLOAT_EQ(timeline_->progresses.back(), 1.0f);
}

// The record must be saved before the lesson opens, because the prompt is decided on opening. The
// first half resumes at 0.5 and the second tries a position too close to the end.
TEST_F(LessonScreenPresenterTest, ASavedPositionIsOfferedAndResumedInItsMode) {
  learning::ProgressState state;
  state.Status = "summary";
  state.Progress = 0.5f;
  Progress().SetState("arm-1", state);
  OpenLesson("arm-1");
  EXPECT_TRUE(Shown(LessonScreenView::kResumePrompt));
  EXPECT_EQ(TextOf(LessonScreenView::kContinueButton), "Продолжить");
  ClickButton(LessonScreenView::kContinueButton);
  Frames(2);
  EXPECT_FALSE(Shown(LessonScreenView::kResumePrompt));
  // The record was saved in the summary mode, which does not move the timeline, so resuming
  // reports no progress to it.
  EXPECT_TRUE(timeline_->progresses.empty());
  // The text has no summary: the view shows mode 0.
  EXPECT_EQ(view_->TextMode(), 0);

  // 0.99 lies past the 0.98 limit for the end, so there is nothing worth resuming: no prompt is
  // shown and the record is dropped.
  state.Progress = 0.99f;
  Progress().SetState("arm-2", state);
  Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
  OpenLesson("arm-2");
  EXPECT_FALSE(Shown(LessonScreenView::kResumePrompt));
  EXPECT_FALSE(Progress().TryGetState("arm-2"));
}

TEST_F(LessonScreenPresenterTest, CueStepsKeepA250MillisecondMarginAndSeeksClampToTheClip) {
  // Placed around 1.0 s so that one cue on each side falls within 250 ms and must be skipped: 0.9
  // is not below 0.75, and 1.2 is not above 1.25. The steps therefore land on 0.5 and 1.4.
  cues_->cues["arm-1"] = {{"Humerus.lt", 0.5}, {"Ulna.lt", 0.9}, {"Radius.lt", 1.2}, {"Radius.rt", 1.4}};
  OpenLesson("arm-1");
  narration_->progress.Invoke(LessonTime(1.0), LessonTime(99), 0.01f);
  view_->PreviousCueClicked.Invoke();
  EXPECT_EQ(timeline_->journal.back(), "jump Humerus.lt");
  // The step back has moved the position, so it is set to 1.0 s again before stepping forward.
  narration_->progress.Invoke(LessonTime(1.0), LessonTime(99), 0.01f);
  view_->NextCueClicked.Invoke();
  EXPECT_EQ(timeline_->journal.back(), "jump Radius.rt");
  EXPECT_DOUBLE_EQ(narration_->position.count(), 1.4);
  view_->NextCueClicked.Invoke();  // past the last cue: stays on it
  EXPECT_EQ(timeline_->journal.back(), "jump Radius.rt");

  // A fraction above 1 is held at the clip's end: 1.5 gives 100 seconds, not 150. The total label
  // counts down what remains, so it reads 0:00 there.
  view_->SeekRequested.Invoke(1.5f);
  EXPECT_DOUBLE_EQ(presenter_->Position().count(), 100.0);
  EXPECT_EQ(TextOf(LessonScreenView::kElapsedLabel), "1:40");
  EXPECT_EQ(TextOf(LessonScreenView::kTotalLabel), "0:00");
  EXPECT_DOUBLE_EQ(timeline_->times.back(), 100.0);
}

TEST_F(LessonScreenPresenterTest, TextLinksJumpTheTimelineOrOpenThePreview) {
  OpenLesson("arm-1");
  view_->TextLinkClicked.Invoke("Ulna.lt");
  EXPECT_EQ(timeline_->journal.back(), "jump Ulna.lt");
  const auto jumps = timeline_->journal.size();
  // The prefix is matched whatever its case and with spaces after it. A preview link adds nothing
  // to the journal, so its size must not change.
  view_->TextLinkClicked.Invoke("Preview: images/arm");
  EXPECT_EQ(timeline_->journal.size(), jumps);
  std::string rest;
  EXPECT_TRUE(LessonCueTimes::IsPreviewTarget("PREVIEW:  x ", &rest));
  EXPECT_EQ(rest, "x");
  // A prefix followed by nothing but spaces names no picture and does not count as a preview.
  EXPECT_FALSE(LessonCueTimes::IsPreviewTarget("preview:  "));
}

TEST_F(LessonScreenPresenterTest, SoundsAreSilencedInMemoryOnlyAndComeBackOnClose) {
  Settings().SetSoundKindMask(3);
  // Stores the mask of 3 before the lesson opens, so that the store has the user's choice to
  // compare with.
  auto save = Settings().SaveSettingsAsync();
  Frames(2);
  OpenLesson("arm-1");
  EXPECT_EQ(Settings().GetSoundKindMask(), 0);
  // What is stored keeps the user's choice, whatever happens to the running lesson.
  auto stored = container_.Resolve<ISettingsStore>()->Load();
  Frames(2);
  ASSERT_TRUE(stored.IsCompletedSuccessfully());
  EXPECT_EQ(stored.Result().SoundKindMask, 3);
  // Saves during the lesson, after another setting changed or after none,
  // write the user's sounds; the lesson stays silent.
  for (bool change : {true, false}) {
    SCOPED_TRACE(change ? "after a change" : "without a change");
    // Flips the mode between 0 and 1 so that the value really differs and the save has something
    // new to write.
    if (change) Settings().SetQuizAnswerMode(Settings().GetQuizAnswerMode() == 1 ? 0 : 1);
    auto other = Settings().SaveSettingsAsync();
    Frames(2);
    auto again = container_.Resolve<ISettingsStore>()->Load();
    Frames(2);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(again.Result().SoundKindMask, 3);
    EXPECT_EQ(Settings().GetSoundKindMask(), 0);
  }
  view_->NavCatalogClicked.Invoke();
  Frames(2);
  EXPECT_EQ(TopScreen(), "EntryListView");
  EXPECT_EQ(Settings().GetSoundKindMask(), 3);
}

// Leaving for the viewer takes the lesson's parts out of the model, so the loading screen must
// receive a content selection to load in their place. It is the stored selection and travels as
// the first argument.
TEST_F(LessonScreenPresenterTest, TheViewerIsGivenASelectionToLoadBecauseTheLessonTakesItsPartsAway) {
  OpenLesson("arm-1");
  ASSERT_GT(ModelParts(), 0);
  view_->NavViewerClicked.Invoke();
  Frames(2);
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  const auto& args = History().History().back().args;
  EXPECT_EQ(args.Get<std::string>(0), ContentSelectionPrefs::GetContentSelection());
  EXPECT_EQ(args.Size(), 7u);
  EXPECT_EQ(ModelParts(), 0);
  EXPECT_EQ(Scene().Model().KeyState()->ContentId(), "");
}

}  // namespace
}  // namespace velmora::testing
