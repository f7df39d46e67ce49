// The sample model in a real window: what the frame shows, and a click
// through SDL's event queue that reaches the engine's input and picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DesktopTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/desktop/SampleScene.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/Physics.h"
#include "engine/scene/ScreenCapture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace sample_scene = engine::sample_scene;

class SampleModelWindowTest : public velmora::testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    model_ = sample_scene::LoadModel(error);
    ASSERT_NE(model_, nullptr) << error;
    bounds_ = sample_scene::RendererBounds(*model_);
    camera_ = sample_scene::AddFramingCamera(bounds_);
  }

  std::shared_ptr<engine::GameObject> model_;
  engine::Bounds bounds_;
  std::shared_ptr<engine::Camera> camera_;
};

TEST_F(SampleModelWindowTest, TheFrameShowsTheModelInTheCentreAndTheClearColourInTheCorners) {
  Frames(2);
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->Width(), kWidth);
  ASSERT_EQ(frame->Height(), kHeight);
  EXPECT_EQ(engine::Screen::Width(), kWidth);
  EXPECT_EQ(engine::Screen::Height(), kHeight);

  auto background = sample_scene::kBackground;
  int covered = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) covered += !Near(frame->GetPixel(kWidth / 2 + dx, kHeight / 2 + dy), background);
  }
  EXPECT_GE(covered, 20) << "the model should cover the centre of the frame";
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    EXPECT_TRUE(Near(frame->GetPixel(x, y), background, 1)) << "corner " << x << "," << y;
  }

  // The engine's capture writes the same frame as a PNG.
  ASSERT_TRUE(engine::ScreenCapture::CaptureScreenshot("frame.png"));
  auto written = engine::ImageCodec::DecodeFile(Engine().PersistentDataPath() / "frame.png");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->Width(), kWidth);
  EXPECT_EQ(written->Height(), kHeight);
  EXPECT_EQ(written->Pixels(), frame->Pixels());
}

// The frame is read from the window's back buffer until it is presented and
// drawn again off screen afterwards: both show the same picture (a driver may
// round a blend one step apart in buffers of another channel order), opaque
// where the model's see-through structures were blended over it.
TEST_F(SampleModelWindowTest, ACaptureBeforeAndAfterPresentingShowsTheSameOpaqueFrame) {
  Frames(2);
  FrontEnd().DrawFrame();
  auto drawn = Frame();
  FrontEnd().Present();
  auto presented = Frame();
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(presented, nullptr);
  ASSERT_EQ(drawn->Width(), kWidth);
  ASSERT_EQ(drawn->Height(), kHeight);
  ASSERT_EQ(presented->Pixels().size(), drawn->Pixels().size());
  const auto& before = drawn->Pixels();
  const auto& after = presented->Pixels();
  int apart = 0, seeThrough = 0, modelPixels = 0;
  for (std::size_t i = 0; i < after.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) apart += std::abs(before[i + c] - after[i + c]) > 1;
    seeThrough += before[i + 3] != 255 || after[i + 3] != 255;
  }
  for (int y = 0; y < kHeight; y += 4) {
    for (int x = 0; x < kWidth; x += 4) modelPixels += !Near(presented->GetPixel(x, y), sample_scene::kBackground);
  }
  EXPECT_EQ(apart, 0);
  EXPECT_EQ(seeThrough, 0);
  EXPECT_GT(modelPixels, 100) << "the frames should show the model";
}

TEST_F(SampleModelWindowTest, AClickThroughSdlReachesTheInputAndTheRayFromItHitsTheStructureUnderIt) {
  Frames(1);
  // A structure near the middle of the body whose own pixel, seen from the
  // camera, shows it: the click aims there.
  std::ifstream in(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
  auto manifest = nlohmann::json::parse(in);
  std::vector<std::pair<float, std::string>> byCentre;
  std::map<std::string, Vector3> probes;
  for (const auto& s : manifest["structures"]) {
    Vector3 probe(s["probe"][0], s["probe"][1], s["probe"][2]);
    probes[s["name"]] = probe;
    byCentre.emplace_back(Vector2::Distance(Vector2(probe.x, probe.y), Vector2(bounds_.center.x, bounds_.center.y)),
                          s["name"]);
  }
  std::sort(byCentre.begin(), byCentre.end());
  std::string target;
  Vector2 pixel;
  for (const auto& [distance, name] : byCentre) {
    Vector3 screen = camera_->WorldToScreenPoint(probes[name]);
    Vector2 candidate(std::round(screen.x), std::round(screen.y));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera_->ScreenPointToRay({candidate.x, candidate.y, 0}), hit) &&
        hit.GetGameObject()->GetName() == name) {
      target = name;
      pixel = candidate;
      break;
    }
  }
  ASSERT_FALSE(target.empty());

  // SDL counts window rows from the top.
  int windowX = static_cast<int>(pixel.x), windowY = kHeight - 1 - static_cast<int>(pixel.y);
  PushMouseButton(windowX, windowY, true);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  Vector3 position = engine::Input::MousePosition();
  EXPECT_FLOAT_EQ(position.x, pixel.x);
  EXPECT_FLOAT_EQ(position.y, pixel.y);
  PushMouseButton(windowX, windowY, false);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_FALSE(engine::Input::GetMouseButton(0));

  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(engine::Input::MousePosition()), hit));
  EXPECT_EQ(hit.GetGameObject()->GetName(), target);
  // What was hit is what the frame shows there.
  EXPECT_FALSE(Near(Frame()->GetPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), sample_scene::kBackground));
}

}  // namespace
