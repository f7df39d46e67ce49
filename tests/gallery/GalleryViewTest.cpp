/*
 * Tests the gallery view's own work: the arithmetic that fits the picture and places the thumb,
 * pointer and key input, related chips and translated texts. The arithmetic is checked through
 * static functions without a screen. The other tests open a gallery of 400 images, send events to
 * its elements and observe the signals the view raises, with the presenter attached and reacting
 * as well.
 */
#include "gallery/GalleryRelatedTable.h"
#include "gallery/GalleryScreenTest.h"

namespace velmora::testing {
namespace {

TEST(GalleryViewFitTest, ThePictureIsFittedAndCentredAtTheZoom) {
  struct Case {
    float w, h;
    int zoom;
    bool landscape;
    float width, height, left, top;
  };
  // The picture's height is 0.59375 of its width, so dividing a frame's height by that gives the
  // width that fills it.
  const float wide = 400.0f / 0.59375f;    // 673.68...
  const float tall = 1000.0f / 0.59375f;   // 1684.21...
  // Zoom 125 is the fitted size, so 100 scales by 0.8 and 180 by 1.44. In landscape the picture
  // fits inside the frame: 500 wide at zoom 100 gives 400 by 237.5, with (500 - 400) / 2 = 50 on
  // the left. Otherwise it fills the height and may overhang the sides, which makes left negative.
  const Case cases[] = {
      {1000, 400, 125, true, wide, 400, (1000 - wide) / 2, 0},
      {1000, 400, 125, false, wide, 400, (1000 - wide) / 2, 0},
      {400, 1000, 125, true, 400, 237.5f, 0, 381.25f},
      {400, 1000, 125, false, tall, 1000, (400 - tall) / 2, 0},
      {500, 1000, 100, true, 400, 237.5f, 50, 381.25f},          // base 500: 80 %
      {500, 1000, 180, true, 720, 427.5f, -110, 286.25f},        // 144 %
      {0.001f, 1000, 100, true, 1, 0.59375f, -0.4995f, 499.703125f},  // at least 1 px wide
  };
  for (const auto& c : cases) {
    auto fit = GalleryView::FitFor(c.w, c.h, c.zoom, c.landscape);
    EXPECT_NEAR(fit.width, c.width, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(fit.height, c.height, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(fit.left, c.left, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(fit.top, c.top, 1e-3) << c.w << "x" << c.h;
  }
}

TEST(GalleryViewFitTest, TheThumbStaysOnItsTrack) {
  EXPECT_EQ(GalleryView::ThumbOffset(300, 0), 0);
  // The thumb is 24 long and its leading edge travels over the rest of the track, 300 - 24 = 276.
  // A track shorter than the thumb leaves no way to go, so the offset is 0 and not negative.
  EXPECT_EQ(GalleryView::ThumbOffset(300, 1), 276);
  EXPECT_EQ(GalleryView::ThumbOffset(300, 0.5f), 138);
  EXPECT_EQ(GalleryView::ThumbOffset(20, 1), 0);
}

class GalleryViewTest : public GalleryScreenTest {
 protected:
  GalleryViewTest() {
    OpenGallery(Catalogue({{"skeleton", 400}}));
    // Added next to the presenter's own handler, so steps are recorded here and still move the
    // gallery.
    gallery_->StepRequested.Add([this](int direction) { steps_.push_back(direction); });
  }
  void Key(bool down, engine::KeyCode key) {
    auto root = gallery_->DocumentRoot();
    if (down) {
      engine::ui::KeyDownEvent event(key);
      root->SendEvent(event);
    } else {
      engine::ui::KeyUpEvent event(key);
      root->SendEvent(event);
    }
  }
  std::vector<int> steps_;
};

TEST_F(GalleryViewTest, TheLayoutReadsCleanlyAndTheTracksDrawThePosition) {
  // The streamed front() is evaluated only when the expectation fails, that is, when there is an
  // error to take.
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
  auto track = Q(GalleryView::kVerticalTrack);
  float h = track->ResolvedHeight();
  // On a track no longer than the thumb the offset would be 0 at any position, and the checks
  // below would prove nothing.
  ASSERT_GT(h, 24.0f);
  gallery_->SetPosition(1.0f);
  EXPECT_EQ(Q(GalleryView::kVerticalFill)->Style().height.value(), engine::ui::Length::Pixels(h));
  EXPECT_EQ(Q(GalleryView::kVerticalThumb)->Style().top.value(), engine::ui::Length::Pixels(h - 24));
  // A position below 0 is treated as 0.
  gallery_->SetPosition(-3.0f);
  EXPECT_EQ(Q(GalleryView::kHorizontalThumb)->Style().left.value(), engine::ui::Length::Pixels(0));
  // The picture fills the frame's height in the landscape layout.
  auto frame = Q(GalleryView::kImageFrame);
  auto fit = GalleryView::FitFor(frame->ResolvedWidth(), frame->ResolvedHeight(), 125, true);
  EXPECT_EQ(Q(GalleryView::kPicture)->Style().width.value(), engine::ui::Length::Pixels(fit.width));
}

TEST_F(GalleryViewTest, APointerOnATrackScrubsToItsFraction) {
  std::vector<float> fractions;
  gallery_->PositionScrubbed.Add([&](float f) { fractions.push_back(f); });
  auto track = Q(GalleryView::kHorizontalTrack);
  auto bound = track->WorldBound();
  engine::ui::PointerData data;
  data.position = {bound.x + bound.width * 0.25f, bound.y + 2};
  engine::ui::PointerDownEvent down(data);
  track->SendEvent(down);
  // Twice the track's width is far past its end: the drag goes on outside the track and the
  // fraction is held at 1.
  data.position = {bound.x + bound.width * 2, bound.y + 2};
  engine::ui::PointerMoveEvent move(data);
  track->SendEvent(move);
  engine::ui::PointerUpEvent up(data);
  track->SendEvent(up);
  // After the release a move no longer scrubs, which is why two fractions are expected and not
  // three.
  engine::ui::PointerMoveEvent after(data);
  track->SendEvent(after);
  ASSERT_EQ(fractions.size(), 2u);
  EXPECT_NEAR(fractions[0], 0.25f, 1e-3);
  EXPECT_EQ(fractions[1], 1.0f);
  Seconds(0.2);
  EXPECT_EQ(presenter_->CurrentIndex(), 399);
}

TEST_F(GalleryViewTest, AHeldArrowStepsAtOnceThenOnEachRepeat) {
  Key(true, engine::KeyCode::DownArrow);
  EXPECT_EQ(steps_, (std::vector<int>{1}));
  Frames(1);  // the scheduler's first pass
  EXPECT_EQ(steps_.size(), 2u);
  // 100 ms at about 35 ms a step holds two or three repeats; with the two steps so far that makes
  // 4 or 5.
  Seconds(0.1);  // about every 35 ms
  auto repeated = steps_.size();
  EXPECT_GE(repeated, 4u);
  EXPECT_LE(repeated, 5u);
  // Another key-down of the same arrow steps once and keeps the repeat.
  Key(true, engine::KeyCode::DownArrow);
  EXPECT_EQ(steps_.size(), repeated + 1);
  // The other arrow turns it round.
  Key(true, engine::KeyCode::UpArrow);
  EXPECT_EQ(steps_.back(), -1);
  EXPECT_EQ(gallery_->RepeatDirection(), -1);
  Seconds(0.1);
  EXPECT_EQ(steps_.back(), -1);
  Key(false, engine::KeyCode::UpArrow);
  auto stopped = steps_.size();
  Seconds(0.2);
  EXPECT_EQ(steps_.size(), stopped);
  // The left arrow is not a step key, so the count stays as it was.
  Key(true, engine::KeyCode::LeftArrow);
  EXPECT_EQ(steps_.size(), stopped);
}

TEST_F(GalleryViewTest, RelatedChipsShowTheItemsThereAreChipsFor) {
  std::vector<GalleryRelatedItem> two = {{"a", "Alpha", "t", "x"}, {"b", "Beta", "t", "y"}};
  // The selected id is matched without regard to case: "B" marks the chip of item "b".
  gallery_->SetRelatedChips(&two, "B");
  EXPECT_TRUE(Shown("gallery-related-0"));
  EXPECT_TRUE(Shown("gallery-related-1"));
  EXPECT_FALSE(Shown("gallery-related-2"));
  EXPECT_EQ(LabelText("gallery-related-1"), "Beta");
  EXPECT_TRUE(Q("gallery-related-1")->ClassListContains(GalleryView::kRelatedSelectedClass));
  EXPECT_FALSE(Q("gallery-related-0")->ClassListContains(GalleryView::kRelatedSelectedClass));
  std::vector<GalleryRelatedItem> four = {two[0], two[1], {"c", "Gamma", "", ""}, {"d", "Delta", "", ""}};
  // There are three chips, so the fourth item is dropped; its being the selected one does not
  // bring it into view.
  gallery_->SetRelatedChips(&four, "d");
  EXPECT_TRUE(Shown("gallery-related-2"));
  EXPECT_EQ(LabelText("gallery-related-2"), "Gamma");
  gallery_->SetRelatedChips(nullptr, "");
  EXPECT_FALSE(Shown("gallery-related-0"));
  // Without an element the key is "all". A chip's key is its name without the "gallery-chip-"
  // prefix, and a name that lacks the prefix comes back whole. Element names are matched by exact
  // case, so the capitalised query finds nothing and passes null.
  EXPECT_EQ(gallery_->CategoryKeyOf(nullptr), "all");
  EXPECT_EQ(gallery_->CategoryKeyOf(Q("GALLERY-CHIP-skin").get()), "all");  // no such element
  EXPECT_EQ(gallery_->CategoryKeyOf(Q("gallery-chip-skin").get()), "skin");
  EXPECT_EQ(gallery_->CategoryKeyOf(Q(GalleryView::kPicture).get()), "gallery-picture");
}

TEST_F(GalleryViewTest, TextsFollowTheLanguage) {
  localization_->texts["ru"] = {{"gallery.title", "Галерея"}, {"gallery.category.skin", "Кожа"}};
  // Changed while the screen is open, so the title and chips must be drawn again without reopening
  // it.
  localization_->SetLanguage("ru");
  Frames(1);
  EXPECT_EQ(LabelText(GalleryView::kScreenTitle), "Галерея");
  EXPECT_EQ(LabelText("gallery-chip-skin"), "Кожа");
  EXPECT_EQ(LabelText("gallery-chip-organs"), "Organs");  // untranslated: the built-in text
}

}  // namespace
}  // namespace velmora::testing
