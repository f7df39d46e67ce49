// The lesson screen in a window over the generated sample model. With
// VELMORA_SCREENSHOT_DIR set, the frames are also written there as
// lesson-en.png and lesson-ru.png.
#include "WindowSession.h"
#include "lesson_screen/LessonScreenTest.h"
#include "engine/core/Window.h"
#include "ui/layout/WindowButtons.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

constexpr std::string_view kLessonText =
    "# The skeleton of the trunk\n\n"
    "The [spine](Vertebral column) carries the head and the [ribs](Ribs.lt) guard the chest. "
    "**Twelve pairs** of ribs meet the *sternum* in front.\n\n"
    "::: note\nNote: the lowest two pairs are called floating ribs.\n:::\n\n"
    "- cervical vertebrae\n- thoracic vertebrae\n- lumbar vertebrae";

class LessonWindowTest : public WindowShellTest<LessonScreenTest, LoadingScreenView> {
 protected:
  void SetUp() override {
    WindowShellTest::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    entries_->entries = {Entry("trunk", 1, std::string(kLessonText),
                               {"bone_trunk, bone_neck, bone_head, bone_pelvis, bone_upperlimb.lt, bone_upperlimb.rt"})};
    cues_->cues["trunk"] = {{"Vertebral column", 4.0}};
    narration_->length = LessonTime(95);
  }
  std::shared_ptr<ILocalizationService> Localization() { return container_.Resolve<ILocalizationService>(); }

  std::shared_ptr<engine::Texture2D> Shoot() {
    Frames(20);
    return WindowSession::Capture("lesson-" + Localization()->LanguageCode());
  }
  // The frame's colour at a panel point (the frame is stored bottom row first).
  engine::Color At(const engine::Texture2D& frame, float x, float y) {
    return WindowSession::At(frame, x, y);
  }
  static bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
  }
  // Pixels of a panel rectangle that differ from the given colour.
  int Differing(const engine::Texture2D& frame, engine::Rect area, engine::Color colour) {
    int count = 0;
    for (float y = area.y + 1; y < area.y + area.height - 1; y += 2) {
      for (float x = area.x + 1; x < area.x + area.width - 1; x += 2) {
        if (!Near(At(frame, x, y), colour)) ++count;
      }
    }
    return count;
  }

};

TEST_F(LessonWindowTest, ALessonShowsItsTextAndPlayerBarOverTheModelInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    Localization()->SetLanguage(language);
    OpenLesson("trunk", false, 40);
    ASSERT_GT(ModelParts(), 0);
    view_->SetPlayerPosition(LessonTime(31), LessonTime(64), 0.33f);
    // The narration reads the second list item.
    view_->FollowNarration(kLessonText.find("- thoracic"), false);
    auto frame = Shoot();
    ASSERT_TRUE(frame);
    EXPECT_EQ(TextOf(LessonScreenView::kPlayerTitleLabel), language == "ru" ? "Озвучка" : "Narration");
    EXPECT_EQ(TextOf(LessonScreenView::kTitleLabel), "Lesson trunk");

    const auto side = Q(LessonScreenView::kSidePanel)->WorldBound();
    const auto panelColour = At(*frame, side.x + 4, side.y + side.height - 4);
    // The text is drawn: the first paragraph's label holds glyphs of another colour than the panel.
    auto labels = TextLabels();
    ASSERT_GE(labels.size(), 3u);
    EXPECT_GT(Differing(*frame, labels[1]->WorldBound(), panelColour), 40) << language << ": the lesson text";
    // The line the narration reads is tinted; the list item before it is not.
    auto reading = Q(LessonScreenView::kTextContainer)->Query<engine::ui::VisualElement>(
        {}, LessonScreenView::kReadingLineClass);
    ASSERT_EQ(reading.size(), 1u);
    const auto line = reading[0]->WorldBound();
    const auto before = reading[0]->Parent()->ElementAt(reading[0]->Parent()->IndexOf(reading[0].get()) - 1)->WorldBound();
    EXPECT_FALSE(Near(At(*frame, line.x + line.width - 3, line.y + line.height / 2), panelColour)) << language;
    EXPECT_TRUE(Near(At(*frame, before.x + before.width - 3, before.y + before.height / 2), panelColour)) << language;
    // The player bar: the seek fill is drawn to a third of the track, the rest is the track's own colour.
    const auto track = Q(LessonScreenView::kSeekTrack)->WorldBound();
    const auto filled = At(*frame, track.x + track.width * 0.15f, track.y + track.height / 2);
    const auto rest = At(*frame, track.x + track.width * 0.7f, track.y + track.height / 2);
    EXPECT_FALSE(Near(filled, rest)) << language << ": the seek bar";
    EXPECT_FALSE(Near(filled, panelColour));
    EXPECT_GT(Differing(*frame, Q(LessonScreenView::kElapsedLabel)->WorldBound(), panelColour), 5)
        << language << ": the elapsed time";
    // The model shows beside the panel.
    const auto background = At(*frame, side.x + side.width + 20, 20);
    const engine::Rect viewer(side.x + side.width + 40, 80, 600, 560);
    EXPECT_GT(Differing(*frame, viewer, background), 200) << language << ": the model beside the panel";
    Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
    Frames(3);
  }
}

// The caption of the structure the narration names stays clear of the
// window's buttons in the corner and of the Back button, in the landscape
// and in the near-square layout; so does the caption itself of the window's
// edges.
TEST_F(LessonWindowTest, TheCaptionStaysClearOfTheWindowButtonsAndTheBackButton) {
  struct Size {
    int width, height;
  };
  for (auto size : {Size{1280, 800}, Size{480, 800}}) {
    SCOPED_TRACE(size.width);
    engine::Window::SetResolution(size.width, size.height, engine::FullScreenMode::Windowed);
    Frames(2);
    OpenLesson("trunk", false, 40);
    view_->ShowCueCaption("Hip bone (left)", "Hip bone");
    Frames(5);
    WindowSession::Capture("lesson-caption-" + std::to_string(size.width));
    const auto caption = Q(LessonScreenView::kCueCaptionPanel)->WorldBound();
    const auto root = view_->DocumentRoot()->WorldBound();
    EXPECT_GE(caption.x, root.x);
    EXPECT_LE(caption.x + caption.width, root.x + root.width);
    for (const auto& button : WindowButtons::Buttons) {
      const auto box = Q(button.name)->WorldBound();
      const bool apart = caption.y >= box.y + box.height || caption.x + caption.width <= box.x;
      EXPECT_TRUE(apart) << button.name;
    }
    const auto back = Q(LessonScreenView::kBackButton)->WorldBound();
    const bool apart = caption.y >= back.y + back.height || back.y >= caption.y + caption.height ||
                       caption.x + caption.width <= back.x || back.x + back.width <= caption.x;
    EXPECT_TRUE(apart) << "the Back button";
  }
}

// In a narrow window (opened there, or a wide one made narrow under the open
// lesson) the model shows above the lesson's sheet, and the 3D view's Back
// button lies there too, off the sheet and its narration bar.
TEST_F(LessonWindowTest, ANarrowWindowShowsTheModelAboveTheSheetAndTheBackButtonOffTheNarrationBar) {
  for (bool madeNarrow : {false, true}) {
    SCOPED_TRACE(madeNarrow ? "made narrow" : "opened narrow");
    engine::Window::SetResolution(madeNarrow ? 1280 : 480, 800, engine::FullScreenMode::Windowed);
    Frames(2);
    OpenLesson("trunk", false, 40);
    if (madeNarrow) {
      engine::Window::SetResolution(480, 800, engine::FullScreenMode::Windowed);
      Seconds(1.0);
      view_ = std::static_pointer_cast<LessonScreenView>(History().History().back().record.view);
      Frames(20);
    }
    auto frame = WindowSession::Capture(std::string("lesson-narrow-") + (madeNarrow ? "made" : "opened"));
    ASSERT_TRUE(frame);
    const auto window = view_->DocumentRoot()->WorldBound();
    ASSERT_NEAR(window.width, 480.0f, 0.5f);
    const auto sheet = Q(LessonScreenView::kSidePanel)->WorldBound();
    const auto bar = Q(LessonScreenView::kPlayerBar)->WorldBound();
    const auto back = Q(LessonScreenView::kBackButton)->WorldBound();
    EXPECT_GE(sheet.y, window.height * 0.4f) << "the sheet leaves room for the model";
    EXPECT_LE(back.y + back.height, sheet.y) << "the Back button is above the sheet";
    EXPECT_TRUE(back.y + back.height <= bar.y || bar.y + bar.height <= back.y) << "the Back button is off the narration bar";
    EXPECT_TRUE(Q(LessonScreenView::kBackButton)->IsDisplayedInHierarchy());
    // The model is drawn there: many pixels differ from the view's clear colour.
    const auto background = At(*frame, 4, sheet.y - 4);
    EXPECT_GT(Differing(*frame, {0, back.y + back.height, window.width, sheet.y - back.y - back.height}, background), 200)
        << "the model above the sheet";
    Navigation().ResetAndOpenScreen(typeid(EntryListView), {});
    Frames(3);
  }
}

}  // namespace
}  // namespace velmora::testing
