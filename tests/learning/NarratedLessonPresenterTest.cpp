#include <gtest/gtest.h>

#include <set>

#include "app/settings/ISettingsStore.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/CurrentLessonContext.h"
#include "learning/INarrationPlayer.h"
#include "learning/LessonSceneTree.h"
#include "learning/NarratedLessonPresenter.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;

TEST(NarratedLessonCueTableTest, ExplicitCuesWinAndTranscriptPositionsScaleWithTheDuration) {
  MarkdownRichTextConverter markdown;
  // Halfway through the text, a name the explicit cue also names in other
  // letter case; a name twice (the first counts); one at character 0.
  std::string half(40, 'x');
  std::string transcript = "[a](Lung)" + std::string(31, ' ') + "[b](heart) [c](Lung)" + std::string(20, ' ');
  ASSERT_EQ(transcript.size(), 80u);
  auto transcriptCues = NarratedLessonPresenter::ExtractTranscriptCues(transcript, markdown);
  ASSERT_EQ(transcriptCues.size(), 2u);
  EXPECT_EQ(transcriptCues[0].Fraction, 0.0);
  EXPECT_DOUBLE_EQ(transcriptCues[1].Fraction, 0.5);

  auto table = NarratedLessonPresenter::BuildCueTable(
      {{"Heart", 2.5}, {"Rib", -1}, {" ", 3}}, transcriptCues, LessonTime(10));
  EXPECT_EQ(table.at("heart"), 2500.0);
  EXPECT_EQ(table.at("Lung"), 0.0);
  EXPECT_EQ(table.at("Rib"), 0.0);
  EXPECT_EQ(table.size(), 3u);
  // A narration of no length counts as a millisecond.
  auto tiny = NarratedLessonPresenter::BuildCueTable({}, transcriptCues, LessonTime(0));
  EXPECT_DOUBLE_EQ(tiny.at("heart"), 0.5);
  EXPECT_TRUE(NarratedLessonPresenter::ExtractTranscriptCues("", markdown).empty());
}

TEST(NarratedLessonCueTableTest, TimeLabelsFoldHoursIntoMinutes) {
  EXPECT_EQ(NarrationPlayerView::FormatNarrationTime(LessonTime(3725)), "62:05");
  EXPECT_EQ(NarrationPlayerView::FormatNarrationTime(LessonTime(59.9)), "0:59");
  EXPECT_EQ(NarrationPlayerView::FormatNarrationTime(LessonTime(-3)), "0:00");
}

// The narrated lesson over the installed scene, the sample model and the
// generated narration, driven by the simulated clock.
class NarratedLessonPresenterTest : public LessonPlaybackTest {
 protected:
  void SetUp() override {
    // The viewer shows a model when a lesson opens.
    ASSERT_TRUE(Load("bone_trunk"));
    Settings().SetLanguageCode("en");
    auto asset = engine::Resources::LoadText(ContentCatalog::kEnglishAssetPath);
    ASSERT_TRUE(asset);
    for (auto& entry : engine::json::Deserialize<CatalogFile>(asset->Text()).Entries) {
      catalog_->entries.push_back(std::make_shared<CatalogEntry>(std::move(entry)));
    }
    Settings().SetSoundKindMask(5);
    view_ = engine::GameObject::Create("Narration View")->AddComponent<NarrationPlayerView>();
    player_ = container_.Resolve<INarrationPlayer>();
    presenter_ = std::make_shared<NarratedLessonPresenter>(
        navigation_, view_, player_, catalog_, container_.Resolve<ILessonTimelinePlayer>(),
        container_.Resolve<IMarkdownService>(), container_.Resolve<ICueListSource>(), container_.Resolve<ISceneFacade>(),
        container_.Resolve<IKeyedObjectRegistry>(), container_.Resolve<ISettingsService>(),
        container_.Resolve<IStructureGroupResolver>(), log_);
    player_->Completed().Add([this] { ++completed_; });
    Player().CaptionChanged().Add([this](const std::string& caption) {
      if (!caption.empty()) captions_.insert(caption);
    });
  }
  void TearDown() override { presenter_->Dispose(); }

  std::shared_ptr<NarrationPlayerView> view_;
  std::shared_ptr<INarrationPlayer> player_;
  std::shared_ptr<NarratedLessonPresenter> presenter_;
  std::set<std::string> captions_;
  int completed_ = 0;
};

TEST_F(NarratedLessonPresenterTest, ABuiltInLessonPlaysEndToEndWithItsCuesInStepWithTheNarration) {
  presenter_->Open(ScreenArgs{std::string("bone-2")});
  ASSERT_TRUE(Until([&] { return player_->IsPlaying(); }, 20));
  EXPECT_EQ(Settings().GetSoundKindMask(), 0);
  auto root = Scene().Model().Objects()->ModelRoot();
  EXPECT_TRUE(LessonSceneTree::FindObjectByName(root, "Cranium"));
  EXPECT_FALSE(LessonSceneTree::FindObjectByName(root, "Sternum"));
  const double length = player_->Duration().count();
  ASSERT_GT(length, 5.0);

  // Every cue has a time inside the clip, in the order of the text.
  auto cues = Player().Cues();
  ASSERT_EQ(cues.size(), 5u);
  double previous = -1;
  for (const auto& cue : cues) {
    ASSERT_TRUE(cue->TimeMs) << cue->Key;
    EXPECT_GT(*cue->TimeMs, previous) << cue->Key;
    EXPECT_LT(*cue->TimeMs, length * 1000.0) << cue->Key;
    previous = *cue->TimeMs;
  }
  // Just before the second cue's time the first one is the current cue.
  const double second = *cues[1]->TimeMs / 1000.0;
  ASSERT_TRUE(Until([&] { return player_->Position().count() >= second - 0.3; }, 30));
  EXPECT_EQ(CurrentLessonContext::Cue()->Key, cues[0]->Key);
  ASSERT_TRUE(Until([&] { return completed_ > 0; }, length + 5));
  EXPECT_EQ(CurrentLessonContext::Cue()->Key, cues.back()->Key);
  EXPECT_EQ(captions_, (std::set<std::string>{"Cranium", "Frontal bone", "Nasal bone", "Mandible"}));
  Seconds(2);
  EXPECT_EQ(completed_, 1);
  EXPECT_TRUE(log_->Errors().empty()) << LogText();

  presenter_->Close();
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
  EXPECT_FALSE(Player().Entry());
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(NarratedLessonPresenterTest, ClosingWhileThePartsLoadStartsNothing) {
  presenter_->Open(ScreenArgs{std::string("bone-1")});
  presenter_->Close();
  Seconds(3);
  EXPECT_FALSE(Player().Entry());
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_FALSE(view_->GetGameObject()->ActiveSelf() && view_->IsFading());
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
  EXPECT_TRUE(log_->Errors().empty()) << LogText();
}

TEST_F(NarratedLessonPresenterTest, ReopeningACoveredLessonKeepsTheUsersSoundSetting) {
  presenter_->Open(ScreenArgs{std::string("bone-2")});
  ASSERT_TRUE(Until([&] { return player_->IsPlaying(); }, 20));
  // A second show while open (no close between) must not take the silenced
  // mask for the user's.
  presenter_->Open(ScreenArgs{std::string("bone-2")});
  Frames(2);
  presenter_->Close();
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
  // Covered and shown again: silenced again, restored again.
  presenter_->Open(ScreenArgs{std::string("bone-2")});
  ASSERT_TRUE(Until([&] { return player_->IsPlaying(); }, 20));
  EXPECT_EQ(Settings().GetSoundKindMask(), 0);
  presenter_->Close();
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
}

TEST_F(NarratedLessonPresenterTest, TheSoundsAreSilentInMemoryOnlySoQuittingMidLessonKeepsTheUsersChoice) {
  auto stored = [&] {
    auto load = container_.Resolve<ISettingsStore>()->Load();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    return load.Result().SoundKindMask;
  };
  Settings().SaveSettingsAsync().Forget();
  ASSERT_EQ(stored(), 5);
  presenter_->Open(ScreenArgs{std::string("bone-2")});
  ASSERT_TRUE(Until([&] { return player_->IsPlaying(); }, 20));
  EXPECT_EQ(Settings().GetSoundKindMask(), 0);
  EXPECT_EQ(stored(), 5) << "opening saves nothing";
  // Any save meanwhile, with or without a change, writes the user's sounds.
  Settings().SaveSettingsAsync().Forget();
  Settings().SetQuizAnswerMode(1);
  Settings().SaveSettingsAsync().Forget();
  EXPECT_EQ(stored(), 5);
  // The application quits with the lesson open: the screen is disposed, never closed.
  presenter_->Dispose();
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
  EXPECT_EQ(stored(), 5);
}

TEST_F(NarratedLessonPresenterTest, AnUnknownEntryShowsNothingAndLeavesTheSoundsAlone) {
  presenter_->Open(ScreenArgs{std::string("no-such-lesson")});
  Frames(2);
  EXPECT_FALSE(Player().Entry());
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
  presenter_->Close();
  EXPECT_EQ(Settings().GetSoundKindMask(), 5);
}

}  // namespace
}  // namespace velmora::learning
