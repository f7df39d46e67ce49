/*
 * Runs ScreenshotTool against a fake renderer whose pixels encode which content row they show,
 * then decodes the written PNG files to check that the strips were joined correctly. The tool
 * scrolls a page taller than its viewport, captures it strip by strip and stacks the strips into
 * one image. The capture backend is global to the engine, so a test that needs one installs it
 * before the batch, and the fixture removes it afterwards.
 */
#include "viewer/screenshot/ScreenshotTool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/ScreenCapture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VisualTreeAsset.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::ui::ScrollView;

// Draws the page as the scroll view shows it: every screen row inside the
// viewport holds the number of the content row it shows (red and green
// bytes); the rest of the screen is black.
class PageBackend : public engine::IScreenCaptureBackend {
 public:
  // Needs scroll to be set first, as it reads the viewport and offset at the moment of capture,
  // like a real frame.
  std::shared_ptr<engine::Texture2D> CaptureFrame() override {
    int width = engine::Screen::Width();
    int height = engine::Screen::Height();
    auto frame = std::make_shared<engine::Texture2D>(width, height);
    auto viewport = scroll->ContentViewport().WorldBound();
    int offset = static_cast<int>(std::lround(scroll->ScrollOffset().y));
    auto& pixels = frame->MutablePixels();
    for (int y = 0; y < height; ++y) {
      // Texture rows count from the bottom, layout from the top. With a height of 553, y 502 is 50
      // from the top, the first viewport row below the header; at offset 230 it shows content row
      // 230 + 50 - 50 = 230.
      int fromTop = height - 1 - y;
      bool inside = fromTop >= viewport.y && fromTop < viewport.y + viewport.height;
      int row = offset + fromTop - static_cast<int>(viewport.y);
      for (int x = 0; x < width; ++x) {
        auto* pixel = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
        // A row number can exceed one byte: 999 is stored as red 231 and green 3, since 3 x 256 +
        // 231 = 999.
        pixel[0] = inside ? static_cast<std::uint8_t>(row & 255) : 0;
        pixel[1] = inside ? static_cast<std::uint8_t>(row >> 8) : 0;
        // Tells content row 0, whose red and green are both 0, from the black around the viewport.
        pixel[2] = inside ? 7 : 0;
        pixel[3] = 255;
      }
    }
    ++captures;
    return frame;
  }
  std::shared_ptr<ScrollView> scroll;
  int captures = 0;
};

class ScreenshotToolTest : public testing::EngineTest {
 protected:
  ScreenshotToolTest() {
    auto object = engine::GameObject::Create("Capture");
    document_ = object->AddComponent<engine::ui::UIDocument>();
    // The header keeps the viewport off the top of the screen, so a wrong crop shows up. 1000
    // isn't a multiple of 230: four strips cover 920 rows, and the fifth can scroll no further
    // than 770, so 150 of its rows were already captured.
    document_->SetVisualTreeAsset(engine::ui::VisualTreeAsset::Parse(R"(<UXML>
        <VisualElement name="header" style="height: 50px; flex-shrink: 0;" />
        <ScrollView name="capture-scroll" style="height: 230px; flex-shrink: 0;">
          <VisualElement style="height: 1000px; flex-shrink: 0;" />
        </ScrollView>
      </UXML>)",
                                                                     "capture"));
    tool_ = object->AddComponent<ScreenshotTool>();
    tool_->Construct(std::make_shared<ConsoleLogService>());
    tool_->SetDocument(document_);
    backend_->scroll = document_->RootVisualElement()->Q<ScrollView>(ScreenshotTool::kScrollViewName);
  }
  // Leaves no renderer behind for the next test; the last one starts by relying on that.
  ~ScreenshotToolTest() override { engine::ScreenCapture::SetBackend(nullptr); }

  // StartBatch returns before the pages are done, so frames are run until the tool reports that it
  // has stopped.
  void RunBatch() {
    tool_->StartBatch();
    ASSERT_TRUE(Until([&] { return !tool_->IsRunning(); }));
  }

  std::shared_ptr<engine::ui::UIDocument> document_;
  std::shared_ptr<ScreenshotTool> tool_;
  std::shared_ptr<PageBackend> backend_ = std::make_shared<PageBackend>();
};

TEST_F(ScreenshotToolTest, ListsAreSplitAtBarsWithoutTheirBlankEntries) {
  EXPECT_EQ(ScreenshotTool::SplitList(" home | |settings|"), (std::vector<std::string>{"home", "settings"}));
  EXPECT_TRUE(ScreenshotTool::SplitList("  ").empty());
}

TEST_F(ScreenshotToolTest, EachPageIsWrittenWholeAsAPngTiledFromStripsWithoutGapsOrOverlaps) {
  engine::ScreenCapture::SetBackend(backend_);
  std::vector<std::string> requested;
  auto subscription = tool_->PageRequested().Subscribe([&](const std::string& entry) { requested.push_back(entry); });
  // Three entries against two paths: pairing stops at the shorter list, so the third page isn't
  // even requested.
  tool_->SetEntries("home|settings|unpaired");
  tool_->SetOutputPaths("shots/home.png|shots/settings.png");
  RunBatch();

  EXPECT_EQ(engine::Screen::Width(), 768) << "the capture resolution";
  EXPECT_EQ(engine::Screen::Height(), 553);
  EXPECT_EQ(requested, (std::vector<std::string>{"home", "settings"})) << "as many as the shorter list";
  EXPECT_GE(backend_->captures, 10) << "five strips of 230 rows a page";
  for (const char* name : {"shots/home.png", "shots/settings.png"}) {
    SCOPED_TRACE(name);
    auto page = engine::ImageCodec::DecodeFile(engine::Application::PersistentDataPath() / name);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Width(), 768);
    ASSERT_EQ(page->Height(), 1000);
    int wrong = 0;
    for (int y = 0; y < page->Height(); ++y) {
      // The image is stored bottom row first, so y 999 must hold content row 0.
      int row = page->Height() - 1 - y;
      auto pixel = page->GetPixel(400, y);
      // Colour channels come back as fractions of 1; scaling and rounding restores the bytes, and
      // the green one counts 256 a step.
      int shown = static_cast<int>(std::lround(pixel.r * 255)) + 256 * static_cast<int>(std::lround(pixel.g * 255));
      if (shown != row || std::lround(pixel.b * 255) != 7) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "every content row once, in its place";
  }
  EXPECT_EQ(backend_->scroll->ScrollOffset().y, 0.0f) << "the scroll offset is put back";
  EXPECT_TRUE(Console().Contains("Captured"));
}

TEST_F(ScreenshotToolTest, WithoutARendererOrAScrollViewNoFileIsWritten) {
  tool_->SetEntries("home");
  tool_->SetOutputPaths("shots/home.png");
  RunBatch();
  EXPECT_FALSE(std::filesystem::exists(engine::Application::PersistentDataPath() / "shots/home.png"));
  EXPECT_FALSE(Console().Errors().empty()) << "the engine says there is no renderer";

  engine::ScreenCapture::SetBackend(backend_);
  // Now there is a renderer but no document, hence no scroll view to capture.
  tool_->SetDocument(nullptr);
  RunBatch();
  EXPECT_FALSE(std::filesystem::exists(engine::Application::PersistentDataPath() / "shots/home.png"));
  EXPECT_EQ(Console().Warnings().size(), 1u);
}

}  // namespace
}  // namespace velmora
