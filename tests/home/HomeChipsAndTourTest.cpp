#include <gtest/gtest.h>

#include "ui/overlay/LoadingOverlay.h"

#include "engine/core/PreferencesStore.h"
#include "home/HomeScreenView.h"
#include "home/support/HomeShellTest.h"

namespace velmora {
namespace {

using testing::HomeShellTest;
using Keys = HomeFilterChips::Keys;
using Names = HomeFilterChips::Names;

class HomeChipsTest : public HomeShellTest {
 protected:
  HomeChipsTest() { UseItemOpener(); }
  void OpenHome() {
    Navigation().OpenByName("HomeScreenView");
    Frames(2);
    home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
  }
  // Leaves the home screen and comes back (the view is enabled again).
  void Reenter() {
    Navigation().OpenByName("GalleryView");
    Seconds(0.3);
    Navigation().NavigateBack();
    Seconds(0.3);
  }
  void Click(std::string_view name) {
    auto button = home_->DocumentRoot()->Q<engine::ui::Button>(name);
    ASSERT_TRUE(button) << name;
    button->Clicked().Invoke();
  }
  bool Has(std::string_view name, std::string_view className) {
    auto element = home_->DocumentRoot()->Q(name);
    return element && element->ClassListContains(className);
  }
  // Sets the region chips and the module chips as stored after the tour.
  void Store(const std::string& regions, const std::string& primary, const std::string& modules) {
    engine::PlayerPrefs::SetInt(Keys::TourDone, 1);
    engine::PlayerPrefs::SetString(Keys::Categories, regions);
    engine::PlayerPrefs::SetString(Keys::Primary, primary);
    engine::PlayerPrefs::SetString(Keys::Modules, modules);
  }
  std::string StartKeys() {
    std::string keys;
    auto token = home_->StartRequested.Add([&](const std::string& k) { keys = k; });
    Click(HomeScreenView::Names::Start);
    home_->StartRequested.Remove(token);
    return keys;
  }
  std::shared_ptr<HomeScreenView> home_;
};

TEST_F(HomeChipsTest, FirstStartSelectsTheDefaultsAndStoresThemAtOnce) {
  OpenHome();
  EXPECT_TRUE(Has(Names::ArmRight, HomeFilterChips::Classes::Selected));
  EXPECT_FALSE(Has(Names::ArmLeft, HomeFilterChips::Classes::Selected));
  EXPECT_TRUE(Has(Names::SkeletonChip, HomeFilterChips::Classes::On));
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Categories), Names::ArmRight);
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Primary), Names::ArmRight);
  EXPECT_EQ(home_->Chips().BuildStartKeySet(), "bone_ligament_upperlimb.rt");
}

TEST_F(HomeChipsTest, StoredChipsRestoreAfterTheTourAndAreSavedOnEveryClick) {
  // An older stored default (the left arm alone) becomes the right arm.
  Store("chip-arm-left", "", "");
  OpenHome();
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Categories), Names::ArmRight);
  // An empty module list switches the skeleton on.
  EXPECT_TRUE(Has(Names::SkeletonChip, HomeFilterChips::Classes::On));

  Click(Names::Head);
  Click("module-muscles");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Categories), "chip-arm-right,chip-head");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Primary), "chip-head");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Keys::Modules), "module-skeleton,module-muscles");
  Reenter();
  EXPECT_TRUE(Has(Names::Head, HomeFilterChips::Classes::Selected));
  EXPECT_TRUE(Has("module-muscles", HomeFilterChips::Classes::On));
  EXPECT_EQ(home_->Chips().Primary(), "chip-head");
}

TEST_F(HomeChipsTest, StartKeySetOrdersModulesAndKeepsOneChipPerRegion) {
  struct Case {
    const char* regions;
    const char* primary;
    const char* modules;
    const char* expected;
  };
  for (const auto& c : std::initializer_list<Case>{
           // Module ids follow the module order, not the chip order.
           {"chip-head", "chip-head", "module-veins,module-muscles,module-skeleton", "bone_ligament_muscle_vein_head"},
           // Both chips of a limb: one key without a side.
           {"chip-leg-left,chip-leg-right,chip-trunk", "chip-trunk", "module-organs", "organ_lowerlimb+organ_trunk"},
           // One chip per limb: the primary one wins its place.
           {"chip-arm-left,chip-head", "chip-arm-left", "module-skin", "skin_upperlimb.lt+skin_head"},
           {"chip-arm-right,chip-head", "chip-arm-left", "module-skin", "skin_upperlimb.rt+skin_head"},
           {"chip-arm-left,chip-arm-right,chip-head", "chip-arm-right", "module-systems",
            "system_group_region_upperlimb+system_group_region_head"},
       }) {
    Store(c.regions, c.primary, c.modules);
    if (!home_) OpenHome();
    else Reenter();
    EXPECT_EQ(StartKeys(), c.expected) << c.regions << " / " << c.modules;
  }
  // Nothing selected: the module part with the whole-body suffix.
  Click(Names::ArmLeft);
  Click(Names::ArmRight);
  Click(Names::Head);
  EXPECT_TRUE(home_->Chips().Selection().empty());
  EXPECT_EQ(StartKeys(), "system_group_region_full");
}

TEST_F(HomeChipsTest, StartWithoutModulesShowsTheHintForSixSeconds) {
  Store("chip-head", "chip-head", "module-skeleton");
  OpenHome();
  Click(Names::SkeletonChip);
  EXPECT_FALSE(home_->Chips().AnyModuleChipOn());
  EXPECT_TRUE(StartKeys().empty());
  auto hint = home_->DocumentRoot()->Q(Names::Hint);
  Frames(2);
  EXPECT_TRUE(hint->ClassListContains(HomeFilterChips::Classes::HintVisible));
  Seconds(5.5);
  EXPECT_TRUE(hint->ClassListContains(HomeFilterChips::Classes::HintVisible));
  Seconds(1.0);
  EXPECT_FALSE(hint->ClassListContains(HomeFilterChips::Classes::HintVisible));
  Seconds(0.3);
  EXPECT_EQ(hint->GetComputedStyle().display, engine::ui::DisplayStyle::None);
}

TEST_F(HomeChipsTest, TourStepsNeedTheirActionAndFinishOnce) {
  OpenHome();
  auto& tour = home_->Tour();
  ASSERT_TRUE(tour.Active());
  EXPECT_EQ(tour.CurrentStep(), 0);
  EXPECT_FALSE(tour.NextButton()->EnabledSelf());
  // A click that deselects also counts.
  Click(Names::ArmRight);
  EXPECT_TRUE(tour.NextButton()->EnabledSelf());
  Click(HomeTour::Names::Next);
  EXPECT_EQ(tour.CurrentStep(), 1);
  EXPECT_FALSE(tour.NextButton()->EnabledSelf());
  // Switching the only module chip off does not unlock the step.
  Click(Names::SkeletonChip);
  EXPECT_FALSE(tour.NextButton()->EnabledSelf());
  Click(Names::SkeletonChip);
  EXPECT_TRUE(tour.NextButton()->EnabledSelf());

  // Leaving mid-tour and coming back starts over, from the defaults.
  Reenter();
  EXPECT_TRUE(tour.Active());
  EXPECT_EQ(tour.CurrentStep(), 0);
  EXPECT_TRUE(Has(Names::ArmRight, HomeFilterChips::Classes::Selected));

  Click(Names::Head);
  Click(HomeTour::Names::Next);
  Click("module-organs");
  Click(HomeTour::Names::Next);
  EXPECT_EQ(tour.CurrentStep(), 2);
  EXPECT_TRUE(tour.NextButton()->EnabledSelf());
  // The start button pulses in the last step.
  auto start = home_->DocumentRoot()->Q(HomeScreenView::Names::Start);
  EXPECT_TRUE(start->ClassListContains(HomeTour::Classes::Highlight));
  const bool pulse = start->ClassListContains(HomeTour::Classes::Pulse);
  Seconds(0.66);
  EXPECT_NE(start->ClassListContains(HomeTour::Classes::Pulse), pulse);
  Click(HomeTour::Names::Next);
  EXPECT_FALSE(tour.Active());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::TourDone), 1);

  // The next visit shows no tour and keeps the chips chosen during it.
  Reenter();
  EXPECT_FALSE(tour.Active());
  EXPECT_TRUE(Has(Names::Head, HomeFilterChips::Classes::Selected));
  EXPECT_TRUE(Has("module-organs", HomeFilterChips::Classes::On));
}

TEST_F(HomeChipsTest, TheTourWaitsWhileTheLoadingOverlayCoversTheScreen) {
  auto overlay = std::make_shared<LoadingOverlay>(container_.Resolve<IStatusPanel>());
  container_.Bind<ILoadingOverlay>().FromInstance(overlay);
  auto hold = overlay->Acquire("start");
  OpenHome();
  auto tourOverlay = home_->DocumentRoot()->Q(HomeTour::Names::Overlay);
  EXPECT_FALSE(home_->Tour().Active());
  EXPECT_EQ(tourOverlay->GetComputedStyle().display, engine::ui::DisplayStyle::None) << "nothing under the busy panel";
  hold.Dispose();
  Seconds(3.1);
  EXPECT_TRUE(home_->Tour().Active()) << "it starts once the overlay has gone";
  EXPECT_EQ(home_->Tour().CurrentStep(), 0);
  EXPECT_EQ(tourOverlay->GetComputedStyle().display, engine::ui::DisplayStyle::Flex);
  EXPECT_NE(engine::PlayerPrefs::GetInt(Keys::TourDone), 1);
}

TEST_F(HomeChipsTest, StartFinishesARunningTour) {
  OpenHome();
  ASSERT_TRUE(home_->Tour().Active());
  EXPECT_EQ(StartKeys(), "bone_ligament_upperlimb.rt");
  EXPECT_FALSE(home_->Tour().Active());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::TourDone), 1);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(HomeTourHandTest, TheHandMirrorsLeftOfCentreAndKeepsFortyPixelsOfTravel) {
  const engine::Rect overlay{0, 0, 1000, 600};
  // Right of the centre: from the right, not mirrored.
  auto right = HomeTour::ComputeHandPath(overlay, {700, 300, 100, 40});
  EXPECT_FALSE(right.mirrored);
  EXPECT_FLOAT_EQ(right.endX, 700 + 100 - 10 - 16);
  EXPECT_FLOAT_EQ(right.startX, right.endX + 110);
  EXPECT_FLOAT_EQ(right.endY, 300 + 40 * 0.42f - 22);
  EXPECT_FLOAT_EQ(right.startY, right.endY - 10);
  // Left of the centre: mirrored, coming from the left.
  auto left = HomeTour::ComputeHandPath(overlay, {200, 300, 300, 40});
  EXPECT_TRUE(left.mirrored);
  EXPECT_FLOAT_EQ(left.endX, 200 + 20 - 38);
  EXPECT_FLOAT_EQ(left.startX, left.endX - 110);
  // Against the left edge the start is limited to 0 and then pushed to 40 px of travel.
  auto edge = HomeTour::ComputeHandPath(overlay, {30, 10, 60, 30});
  EXPECT_TRUE(edge.mirrored);
  EXPECT_FLOAT_EQ(edge.endX, 30 + 10 - 38);
  EXPECT_FLOAT_EQ(edge.startX, 0);
  EXPECT_FLOAT_EQ(edge.startY, 0);
  // At the right edge: limited to the overlay width minus the hand, 40 px apart.
  auto far = HomeTour::ComputeHandPath(overlay, {980, 590, 20, 10});
  EXPECT_FLOAT_EQ(far.endX, 1000 - 54);
  EXPECT_FLOAT_EQ(far.startX, 1000 - 54);
  EXPECT_FLOAT_EQ(far.endY, 600 - 54);
}

}  // namespace
}  // namespace velmora
