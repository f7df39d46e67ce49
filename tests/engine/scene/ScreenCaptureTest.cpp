#include "engine/scene/ScreenCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ImageCodec.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::ImageCodec;
using engine::Rect;
using engine::ScreenCapture;
using engine::Texture2D;

class ScreenCaptureTest : public velmora::testing::EngineTest {
 protected:
  ~ScreenCaptureTest() override { ScreenCapture::SetBackend(nullptr); }
};

// A renderer whose frame is 8 x 6: red on the bottom half, blue on the top,
// and one white pixel at (7, 5).
class FakeRenderer : public engine::IScreenCaptureBackend {
 public:
  std::shared_ptr<Texture2D> frame = std::make_shared<Texture2D>(8, 6);
  FakeRenderer() {
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) frame->SetPixel(x, y, y < 3 ? Color::Red() : Color::Blue());
    }
    frame->SetPixel(7, 5, Color::White());
  }
  std::shared_ptr<Texture2D> CaptureFrame() override { return frame; }
};

TEST_F(ScreenCaptureTest, HeadlessCapturesFailWithAClearError) {
  EXPECT_FALSE(ScreenCapture::IsAvailable());
  EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  EXPECT_FALSE(std::filesystem::exists(Engine().PersistentDataPath() / "shot.png"));
  Texture2D target(4, 4);
  target.SetPixel(0, 0, Color::Green());
  EXPECT_FALSE(ScreenCapture::ReadPixels(target, Rect(0, 0, 4, 4), 0, 0));
  EXPECT_EQ(target.GetPixel(0, 0), Color::Green());
  ASSERT_EQ(Console().Errors().size(), 3u);
  EXPECT_EQ(Console().Errors()[0], "Screen capture is not available: no renderer is attached.");
}

TEST_F(ScreenCaptureTest, CapturesTheRenderersFrame) {
  auto renderer = std::make_shared<FakeRenderer>();
  ScreenCapture::SetBackend(renderer);

  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  ASSERT_TRUE(shot);
  EXPECT_NE(shot, renderer->frame);  // the caller's own copy
  EXPECT_EQ(shot->Pixels(), renderer->frame->Pixels());

  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("shots/screen.png"));
  auto file = ImageCodec::DecodeFile(Engine().PersistentDataPath() / "shots" / "screen.png");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Pixels(), renderer->frame->Pixels());

  renderer->frame = nullptr;  // nothing drawn yet
  EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
  EXPECT_EQ(Console().Errors().size(), 1u);
}

TEST_F(ScreenCaptureTest, ReadPixelsCopiesTheClippedRectangle) {
  ScreenCapture::SetBackend(std::make_shared<FakeRenderer>());
  Texture2D strip(4, 4);
  auto revision = strip.Revision();
  // The screen's top-right 4 x 3 corner, placed one row up; what would fall
  // outside the screen (x >= 8) or the texture (y >= 4) is skipped.
  ASSERT_TRUE(ScreenCapture::ReadPixels(strip, Rect(5, 3, 4, 3), 0, 1));
  EXPECT_GT(strip.Revision(), revision);
  EXPECT_EQ(strip.GetPixel(0, 0), Color::Clear());  // below the copy
  EXPECT_EQ(strip.GetPixel(0, 1), Color::Blue());
  EXPECT_EQ(strip.GetPixel(2, 3), Color::White());  // screen (7, 5)
  EXPECT_EQ(strip.GetPixel(3, 1), Color::Clear());  // screen x = 8 does not exist

  // Negative offsets clip too.
  Texture2D corner(2, 2);
  ASSERT_TRUE(ScreenCapture::ReadPixels(corner, Rect(-1, -1, 3, 3), 0, 0));
  EXPECT_EQ(corner.GetPixel(0, 0), Color::Clear());
  EXPECT_EQ(corner.GetPixel(1, 1), Color::Red());  // screen (0, 0)
}

}  // namespace
