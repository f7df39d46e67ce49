#include "lesson_screen/LessonImageSource.h"
#include "lesson_screen/LessonScreenTest.h"

namespace velmora::testing {
namespace {

TEST(LessonImageSourceTest, ImageReferencesBecomeResourcePathsInsideTheBuiltInResources) {
  struct Case {
    std::string_view source;
    std::string_view path;
  };
  const Case cases[] = {
      {"\"Resources/images/arm.png\"", "images/arm"},
      {"Assets/Resources/images\\arm.jpg", "images/arm"},
      {" 'images/arm.' ", "images/arm."},
      {"images/v1.2/arm", "images/v1.2/arm"},
      {"images/arm\r\n", "images/arm"},
      {"  ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LessonImageSource::NormalizeResourcePath(c.source), c.path) << c.source;
  // Paths from a lesson's text never leave the built-in resources; web pictures need the cache.
  for (std::string_view unsafe : {"/etc/passwd", "../../secret", "images/../../x", "https://example.org/a.png"}) {
    EXPECT_EQ(LessonImageSource::LoadBuiltIn(unsafe), nullptr) << unsafe;
  }
}

class LessonPicturesTest : public LessonScreenTest {
 protected:
  LessonPicturesTest() {
    entries_->entries = {Entry("a", 1, "Before ![the arm](images/arm) after.\n\n![gone](images/none)")};
    OpenLesson("a", false, 5);
  }
  static std::shared_ptr<engine::Texture2D> Picture() { return std::make_shared<engine::Texture2D>(4, 4); }
};

TEST_F(LessonPicturesTest, InlinePicturesLoadBetweenTheirLinesAndMissingOnesDisappear) {
  auto container = Q(LessonScreenView::kTextContainer);
  auto holders = container->Query<engine::ui::VisualElement>({}, LessonTextRenderer::kInlineImageClass);
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(holders[0]->Tooltip(), "the arm");
  EXPECT_EQ(container->IndexOf(holders[0].get()), 1);  // between "Before" and "after."
  // Every rebuild of the opening asked again; the last rendering's two loads count.
  const auto n = images_->answers.size();
  ASSERT_GE(n, 2u);
  EXPECT_EQ(images_->references[n - 2], "images/arm");
  images_->answers[n - 2]->SetResult(Picture());
  images_->answers[n - 1]->SetResult(nullptr);
  EXPECT_EQ(holders[0]->ChildCount(), 1);
  EXPECT_EQ(holders[1]->Parent(), nullptr);
}

TEST_F(LessonPicturesTest, ARebuildDropsThePicturesOfTheOldRendering) {
  auto old = Q(LessonScreenView::kTextContainer)->Query<engine::ui::VisualElement>({}, LessonTextRenderer::kInlineImageClass);
  view_->SetTextDisplayMode(1, false);
  const auto n = images_->answers.size();
  view_->SetNeighbourItems("x", "y");  // rebuilds the text
  // The old rendering's loads were cancelled: a late answer changes nothing.
  EXPECT_FALSE(images_->answers[n - 2]->TrySetResult(Picture()));
  EXPECT_EQ(old[0]->ChildCount(), 0);
}

TEST_F(LessonPicturesTest, APreviewShowsItsPictureAndANewerRequestKeepsItsOwnLoad) {
  const auto n = images_->answers.size();
  view_->ShowLinkPreview("images/first");
  view_->ShowLinkPreview("images/second");
  ASSERT_EQ(images_->references.size(), n + 2);
  // The first load was cancelled when the second began; it ends neither the second's load nor its busy state.
  EXPECT_FALSE(images_->answers[n]->TrySetResult(Picture()));
  EXPECT_FALSE(view_->IsLinkPreviewShown());
  Seconds(0.2);
  EXPECT_TRUE(Shown(LessonScreenView::kLinkPreviewSpinner));
  images_->answers[n + 1]->SetResult(Picture());
  Frames(2);
  EXPECT_TRUE(view_->IsLinkPreviewShown());
  EXPECT_FALSE(Shown(LessonScreenView::kLinkPreviewSpinner));
  // Zoom stays within 0.5 .. 4.
  auto overlay = Q(LessonScreenView::kPreviewOverlay);
  auto toolbar = overlay->ElementAt(1);
  auto zoomIn = std::static_pointer_cast<engine::ui::Button>(toolbar->ElementAt(1));
  auto zoomOut = std::static_pointer_cast<engine::ui::Button>(toolbar->ElementAt(0));
  for (int i = 0; i < 12; ++i) zoomIn->Clicked().Invoke();
  EXPECT_FLOAT_EQ(view_->PreviewZoom(), 4.0f);
  for (int i = 0; i < 20; ++i) zoomOut->Clicked().Invoke();
  EXPECT_FLOAT_EQ(view_->PreviewZoom(), 0.5f);
  // A press on the dark backdrop closes it; one on the toolbar does not.
  engine::ui::PointerDownEvent onToolbar;
  toolbar->SendEvent(onToolbar);
  EXPECT_TRUE(view_->IsLinkPreviewShown());
  engine::ui::PointerDownEvent onBackdrop;
  overlay->SendEvent(onBackdrop);
  EXPECT_FALSE(view_->IsLinkPreviewShown());
}

TEST_F(LessonPicturesTest, ShortBusyPhasesNeverShowTheSpinner) {
  view_->SetLinkPreviewBusy(true);
  Seconds(0.1);
  view_->SetLinkPreviewBusy(false);
  Seconds(0.3);
  EXPECT_FALSE(Shown(LessonScreenView::kLinkPreviewSpinner));
  view_->SetLinkPreviewBusy(true);
  Seconds(0.3);
  EXPECT_TRUE(Shown(LessonScreenView::kLinkPreviewSpinner));
}

}  // namespace
}  // namespace velmora::testing
