// The gallery screen in a window, over the generated sample gallery and the
// application's texts. With VELMORA_SCREENSHOT_DIR set, the frames are also
// written there as gallery-en.png and gallery-ru.png.
#include "WindowSession.h"
#include "gallery/GalleryScreenTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

class GalleryWindowTest : public WindowShellTest<GalleryScreenTest, LoadingScreenView> {
 protected:
  GalleryWindowTest() : WindowShellTest(true) {}

  // Opens the gallery and waits until the shown picture is the full image.
  std::shared_ptr<engine::Texture2D> ShowGallery() {
    Navigation().Open<GalleryView>();
    gallery_ = std::static_pointer_cast<GalleryView>(History().History().back().record.view);
    EXPECT_TRUE(Until([&] { return Picture() != nullptr; }, 20.0));
    Frames(10);
    return WindowSession::Capture("gallery-" + localization()->LanguageCode());
  }
  std::shared_ptr<ILocalizationService> localization() { return container_.Resolve<ILocalizationService>(); }

  // The frame's colour at a panel point (the frame is stored bottom row first).
  engine::Color At(const engine::Texture2D& frame, float x, float y) {
    return WindowSession::At(frame, x, y);
  }

};

TEST_F(GalleryWindowTest, TheGalleryShowsTheSampleImageInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    localization()->SetLanguage(language);
    auto frame = ShowGallery();
    ASSERT_TRUE(frame);
    EXPECT_EQ(LabelText(GalleryView::kScreenTitle), language == "ru" ? "Галерея изображений" : "Image gallery");
    EXPECT_EQ(LabelText(GalleryView::kCatalogTitle),
              language == "ru" ? "Учебная анатомическая галерея" : "Sample anatomy gallery");
    // The start: 80 images past the first of the muscles, still one of them.
    EXPECT_EQ(LabelText(GalleryView::kCounterLabel), language == "ru" ? "Мышцы · 141 / 420" : "Muscles · 141 / 420");
    EXPECT_EQ(LabelText(GalleryView::kCaptionLabel), language == "ru" ? "Мышцы: рисунок 81" : "Muscles: plate 81");
    // The picture is drawn: its centre shows the drawing's background, not
    // the dark frame around it.
    auto picture = Q(GalleryView::kPicture)->WorldBound();
    auto frameBound = Q(GalleryView::kImageFrame)->WorldBound();
    auto centre = At(*frame, picture.x + picture.width / 2, picture.y + picture.height * 0.1f);
    auto corner = At(*frame, frameBound.x + 2, frameBound.y + frameBound.height - 3);
    EXPECT_GT(centre.r, 0.7f);
    EXPECT_LT(corner.r, 0.3f);
    Navigation().NavigateBack();
    Frames(5);
  }
}

}  // namespace
}  // namespace velmora::testing
