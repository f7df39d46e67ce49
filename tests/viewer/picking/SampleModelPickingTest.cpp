#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSimulator.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "support/EngineTest.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/KeywordPickHandler.h"
#include "viewer/picking/PickDispatcher.h"
#include "viewer/picking/PickingSwitch.h"
#include "viewer/picking/RecentPickTracker.h"
#include "viewer/picking/StructurePickHandler.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/selection/SelectionService.h"
#include "viewer/support/SampleModelScene.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

// Clicks on the loaded sample model, through engine input, the input
// manager, the tap picker, the pick dispatcher and the selection service.
class SampleModelPickingTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model_.Load(Engine())) << "the sample model has not been generated";
    // Straight in front of the body, looking back along -Z: every view ray
    // runs like the manifest's probe rays.
    camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera_->SetOrthographic(true);
    camera_->SetOrthographicSize(1.0f);
    camera_->GetTransform()->SetPositionAndRotation({0.0f, 0.9f, 5.0f},
                                                    engine::Quaternion::LookRotation({0, 0, -1}));

    auto journal = testing::NewJournal();
    auto log = std::make_shared<ConsoleLogService>();
    selection_ = std::make_shared<SelectionService>(
        set_, std::make_shared<testing::JournalOrbitCamera>(journal), std::make_shared<testing::JournalMaterials>(journal),
        std::make_shared<testing::JournalInfoState>(journal), std::make_shared<testing::TableInfoProvider>(),
        std::make_shared<SettingsService>(std::make_shared<SettingsStore>()), nullptr);
    auto tracker = std::make_shared<RecentPickTracker>(std::make_shared<testing::JournalVisibility>(journal));
    auto dispatcher = std::make_shared<PickDispatcher>(
        log,
        std::vector<std::shared_ptr<IPickHandler>>{std::make_shared<KeywordPickHandler>(selection_),
                                                   std::make_shared<StructurePickHandler>(selection_, tracker)},
        selection_, std::make_shared<PickingSwitch>());
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->SetActive(false);
    auto input = viewer->AddComponent<InputManager>();
    input->Construct(std::make_shared<ViewerInputSettings>(), nullptr);
    auto picker = viewer->AddComponent<TapPicker>();
    picker->Construct(input, dispatcher);
    picker->SetCamera(camera_);
    viewer->SetActive(true);
    Frames(1);
  }

  // The selection after a click on the screen position of a world point.
  std::vector<std::shared_ptr<engine::GameObject>> ClickOn(engine::Vector3 point) {
    auto screen = camera_->WorldToScreenPoint(point);
    engine::InputSimulator::Click(0, {screen.x, screen.y});
    Frames(3);
    return set_->Items();
  }

  testing::SampleModelScene model_;
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<SelectedSet> set_ = std::make_shared<SelectedSet>();
  std::shared_ptr<SelectionService> selection_;
};

TEST_F(SampleModelPickingTest, AClickOnAStructureSelectsExactlyThatStructure) {
  auto heart = model_.Find("Heart");
  ASSERT_NE(heart, nullptr);
  engine::Vector3 heartProbe;
  for (const auto& [name, probe] : model_.probes) {
    if (name == "Heart") heartProbe = probe;
  }
  EXPECT_EQ(ClickOn(heartProbe), std::vector{heart});

  // Every structure of the model, each by its own probe point.
  ASSERT_EQ(model_.probes.size(), model_.registry->structures.size());
  int wrong = 0;
  for (const auto& [name, probe] : model_.probes) {
    auto selected = ClickOn(probe);
    if (selected.size() != 1 || selected.front()->GetName() != name) {
      ++wrong;
      ADD_FAILURE() << "a click on " << name << " selected " << testing::NamesOf(selected);
    }
  }
  EXPECT_EQ(wrong, 0);

  // Beside the body: a miss clears the selection.
  EXPECT_TRUE(ClickOn({1.5f, 0.2f, 0.0f}).empty());
}

}  // namespace
}  // namespace velmora
