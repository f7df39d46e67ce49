/*
 * Checks how layer switches become active states of scene objects, load requests and checks on the
 * tool panel. Add puts structures with comma-separated types into a list registry, the content id
 * says which layers count as loaded, and navigator_->coverable which could be loaded. The
 * controller reads these, asks the navigator for packages when needed, then switches the objects
 * and pushes the new states to the panel. Showing and hiding return tasks, so the tests drive them
 * to completion with Run before they look at results.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "main_viewer/LayerController.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/support/Records.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Holds the structures in a plain list that a load can extend during a test, and has no model
// root.
class ListRegistry : public ISceneObjectRegistry {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return structures; }
  std::shared_ptr<engine::GameObject> ModelRoot() override { return nullptr; }
  VisibilitySnapshot CaptureVisibility() override { return VisibilitySnapshot::Capture(structures, {}); }
  void RestoreVisibility(const VisibilitySnapshot* s) override { if (s) VisibilitySnapshot::Restore(structures, *s); }
  std::vector<std::shared_ptr<engine::GameObject>> structures;
};

// Keeps the last pushed states, so the tests see the outcome and not how often it was sent.
class RecordingLayerPanel : public ILayerPanelView {
 public:
  void SetLayerToggleStates(const PerLayer<bool>& e) override { enabled = e; }
  void SetLayerCheckedStates(bool a, const PerLayer<bool>& c) override {
    all = a;
    checked = c;
  }
  PerLayer<bool> enabled{};
  PerLayer<bool> checked{};
  bool all = false;
};

// Relies on the enumerators being numbered like the positions of PerLayer.
constexpr std::size_t Index(AnatomyLayer layer) { return static_cast<std::size_t>(layer); }

class LayerControllerTest : public EngineTest {
 protected:
  LayerControllerTest() {
    controller_->SetPanel(panel_);
    keyState_->SetContentId("skin_organ_body");
  }
  std::shared_ptr<engine::GameObject> Add(const std::string& name, const std::string& type) {
    auto object = engine::GameObject::Create(name);
    object->AddComponent<StructureInfoComponent>(std::make_shared<StructureRecord>(Record(name, type)));
    registry_->structures.push_back(object);
    return object;
  }
  // The state is read again after the wait, so a task that is still running fails the caller's
  // assertion instead of passing unnoticed.
  bool Run(engine::Task<void> task) {
    Until([&] { return task.IsCompleted(); });
    return task.IsCompleted();
  }

  // The order of these members matters: they are initialised from top to bottom, and the navigator
  // and the controller take the ones above them.
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<ListRegistry> registry_ = std::make_shared<ListRegistry>();
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>(std::string(), std::string());
  std::shared_ptr<LayerNavigator> navigator_ = std::make_shared<LayerNavigator>(keyState_);
  std::shared_ptr<RecordingLayerPanel> panel_ = std::make_shared<RecordingLayerPanel>();
  std::shared_ptr<LayerController> controller_ =
      std::make_shared<LayerController>(registry_, keyState_, navigator_, log_);
};

TEST_F(LayerControllerTest, AStructureOfTwoLayersCountsAsShownOnlyThroughTheExclusiveOnes) {
  auto skin = Add("Skin", "skin");
  auto heart = Add("Heart", "organ, cardiovascular");
  auto shared = Add("Breast", "gland, skin");
  Add("Nothing", "");

  EXPECT_TRUE(AnatomyLayers::BelongsToLayer(shared.get(), AnatomyLayer::Skin));
  EXPECT_TRUE(AnatomyLayers::BelongsToLayer(shared.get(), AnatomyLayer::Organs));
  // Type names are trimmed and compared without regard to case. Add also registers this structure,
  // so the skin switches below act on it too.
  EXPECT_TRUE(AnatomyLayers::BelongsToLayer(Add("Tissue", " SoftTissue , Skin").get(), AnatomyLayer::Skin));
  EXPECT_FALSE(AnatomyLayers::BelongsToLayer(nullptr, AnatomyLayer::Skin));

  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Skin, false)));
  EXPECT_FALSE(skin->ActiveSelf());
  EXPECT_FALSE(shared->ActiveSelf()) << "hiding a layer hides its shared structures too";
  EXPECT_TRUE(controller_->GetLayerStatus(AnatomyLayer::Organs).Shown) << "the heart is exclusive and active";

  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Organs, false)));
  // Showing the skin brings the shared structure back while the heart stays hidden, so the organs
  // have something active but nothing of their own.
  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Skin, true)));
  auto organs = controller_->GetLayerStatus(AnatomyLayer::Organs);
  EXPECT_TRUE(organs.AnyActive);
  EXPECT_FALSE(organs.Shown) << "only the shared structure is active";
  EXPECT_FALSE(heart->ActiveSelf());
  EXPECT_TRUE(panel_->checked[Index(AnatomyLayer::Skin)]);
  EXPECT_FALSE(panel_->checked[Index(AnatomyLayer::Organs)]);
  EXPECT_TRUE(navigator_->shown.empty()) << "both layers are loaded";
}

TEST_F(LayerControllerTest, TogglesAreUsableWhenLoadedOrLoadableAndTheAllLayersCheckNeedsEveryUsableOne) {
  Add("Skin", "skin");
  auto heart = Add("Heart", "organ");
  // The objects are still there; without a content id their layers do not count as loaded.
  keyState_->SetContentId("");
  controller_->RefreshToolPanel();
  EXPECT_EQ(panel_->enabled, PerLayer<bool>{});
  EXPECT_FALSE(panel_->all) << "no layer is usable";

  // Parts are joined by a plus, and one part can name several layers: here skin and organ for the
  // trunk.
  keyState_->SetContentId("skin_organ_trunk+skin_upperlimb.lt");
  controller_->RefreshToolPanel();
  EXPECT_TRUE(panel_->enabled[Index(AnatomyLayer::Skin)]);
  EXPECT_TRUE(panel_->enabled[Index(AnatomyLayer::Organs)]);
  EXPECT_TRUE(panel_->all);

  navigator_->coverable = {"bone"};
  controller_->RefreshToolPanel();
  EXPECT_TRUE(panel_->enabled[Index(AnatomyLayer::Skeleton)]) << "loadable";
  EXPECT_FALSE(panel_->checked[Index(AnatomyLayer::Skeleton)]);
  EXPECT_FALSE(panel_->all) << "a usable layer is not checked";

  navigator_->coverable.clear();
  heart->SetActive(false);
  controller_->RefreshToolPanel();
  EXPECT_FALSE(panel_->checked[Index(AnatomyLayer::Organs)]);
  EXPECT_FALSE(panel_->all);

  auto summaries = [&] {
    int count = 0;
    for (const auto& line : log_->lines) count += line.message.starts_with("Layers of ") ? 1 : 0;
    return count;
  };
  // Earlier refreshes may have logged summaries already, so the count is compared and not expected
  // to be zero.
  int before = summaries();
  controller_->RefreshToolPanel();
  EXPECT_EQ(summaries(), before) << "an unchanged summary is logged once";
}

TEST_F(LayerControllerTest, ShowingALayerLoadsItsPackagesInOneCallFirst) {
  std::shared_ptr<engine::GameObject> group;
  navigator_->coverable = {"group"};
  // The structure appears during the load, so the controller has to look for structures after it
  // to find the layer shown.
  navigator_->onLoad = [&] { group = Add("Abdomen", "region"); };
  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Groups, true)));
  ASSERT_EQ(navigator_->shown.size(), 1u);
  // One coverable key makes the layer loadable, but the request names its three keys.
  EXPECT_EQ(navigator_->shown[0], (std::vector<std::string>{"system", "group", "region"}));
  ASSERT_TRUE(group);
  EXPECT_TRUE(panel_->checked[Index(AnatomyLayer::Groups)]);

  // A refused load changes nothing.
  auto bone = Add("Femur", "bone");
  // Hidden beforehand, so a switch that ignored the refusal would be visible.
  bone->SetActive(false);
  navigator_->coverable = {"bone"};
  navigator_->answer = false;
  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Skeleton, true)));
  EXPECT_FALSE(bone->ActiveSelf());

  // A failing load is logged and the toggles are refreshed.
  navigator_->failWith = "disk gone";
  // Cleared so that the true value below must come from the refresh after the failure.
  panel_->enabled = {};
  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Skeleton, true)));
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("disk gone"), std::string::npos);
  EXPECT_TRUE(panel_->enabled[Index(AnatomyLayer::Skeleton)]);
  EXPECT_FALSE(bone->ActiveSelf());

  // A layer neither loaded nor loadable, with no structure, only refreshes.
  navigator_->shown.clear();
  ASSERT_TRUE(Run(controller_->SetLayerVisibleAsync(AnatomyLayer::Lymph, true)));
  EXPECT_TRUE(navigator_->shown.empty());
}

TEST_F(LayerControllerTest, AllLayersOnLoadsTheLoadableInModuleOrderAndOffHidesEveryLayer) {
  auto skin = Add("Skin", "skin");
  auto vessel = Add("Aorta", "artery");
  vessel->SetActive(false);
  skin->SetActive(false);
  // The request below follows the module order, not this one. It also holds organ and skin, which
  // the content id marks as loaded.
  navigator_->coverable = {"fascia", "bone", "ligament", "lymph"};
  ASSERT_TRUE(Run(controller_->SetAllLayersVisibleAsync(true)));
  ASSERT_EQ(navigator_->shown.size(), 1u);
  EXPECT_EQ(navigator_->shown[0], (std::vector<std::string>{"bone", "ligament", "organ", "skin", "fascia", "lymph"}));
  EXPECT_TRUE(skin->ActiveSelf());
  EXPECT_FALSE(vessel->ActiveSelf()) << "arteries are neither loaded nor loadable: they keep their state";

  ASSERT_TRUE(Run(controller_->SetAllLayersVisibleAsync(false)));
  EXPECT_FALSE(skin->ActiveSelf());
  vessel->SetActive(true);
  ASSERT_TRUE(Run(controller_->SetAllLayersVisibleAsync(false)));
  EXPECT_FALSE(vessel->ActiveSelf()) << "off hides even layers whose toggles are not usable";

  PerLayer<bool> plan{};
  // A layer can stand for several keys, two for the skeleton and three for the groups, and nerves
  // come before groups whatever the order of setting.
  plan[Index(AnatomyLayer::Skeleton)] = plan[Index(AnatomyLayer::Groups)] = plan[Index(AnatomyLayer::Nerves)] = true;
  EXPECT_EQ(LayerController::PlanPackageKeys(plan),
            (std::vector<std::string>{"bone", "ligament", "nerveroot", "system", "group", "region"}));
}

}  // namespace
}  // namespace velmora::testing
