#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/ShellTestSupport.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/navigation/RouteNames.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/ShellScreens.h"
#include "ui/status/ConfirmDialogView.h"
#include "ui/status/StatusPanelView.h"
#include "ui/status/TipsView.h"

namespace velmora::testing {
namespace {

TEST(ScreenRegistrationTest, RegistrationsTakeTheirNamesKeysAndFlagsFromTheirKind) {
  auto pair = ScreenRegistration::RegisterScreenPair<TestView, TestPresenter>("Test", std::nullopt, false, 32);
  EXPECT_EQ(pair.Name(), "TestView");
  EXPECT_EQ(pair.Flags(), 33);
  EXPECT_TRUE(RegistrationHasFlag(pair, ScreenFlags::Pair | ScreenFlags::Mark32));
  EXPECT_FALSE(pair.HasFlag(ScreenFlags::Pair | ScreenFlags::Mark16));
  EXPECT_FALSE(pair.AlternateLayoutKey().has_value());

  auto same = ScreenRegistration::RegisterScreenPair<TestView, TestPresenter>("Test", std::nullopt, true);
  EXPECT_EQ(same.AlternateLayoutKey(), "Test") << "no alternate key given: the key itself";
  auto other = ScreenRegistration::RegisterScreenPair<TestView, TestPresenter>("Test", "TestPortrait", true);
  EXPECT_EQ(other.AlternateLayoutKey(), "TestPortrait");

  auto panel = ScreenRegistration::RegisterScreen<TipsView>("TipsPanel");
  EXPECT_EQ(panel.Flags(), ScreenFlags::Panel);
  EXPECT_FALSE(panel.PresenterType().has_value());

  auto route = ScreenRegistration::RegisterNameOnly("home");
  EXPECT_EQ(route.Flags(), ScreenFlags::NameOnly);
  EXPECT_EQ(route.PrimaryLayoutKey(), "home");
  EXPECT_EQ(route.AlternateLayoutKey(), "home");
  EXPECT_THROW(ScreenRegistration::RegisterNameOnly("  "), std::invalid_argument);
}

TEST(ScreenRegistryTest, PanelsAreFoundByClassButOnlyPairsByExactName) {
  ScreenRegistry registry;
  registry.Add(ScreenRegistration::RegisterScreenPair<TestView, TestPresenter>("Test"));
  registry.Add(ShellScreens::LoadingScreen());
  ShellScreens::AddPanelsAndRoutes(registry);
  EXPECT_EQ(registry.Entries().size(), 5u + RouteNames::All.size());

  EXPECT_EQ(registry.Find<TipsView>()->Name(), "TipsView");
  EXPECT_EQ(registry.Find<StatusPanelView>()->PrimaryLayoutKey(), ShellScreens::StatusPanelLayout);
  EXPECT_EQ(registry.FindByName("TipsView"), nullptr) << "a panel is not a screen";
  EXPECT_EQ(registry.FindByName(RouteNames::Home), nullptr) << "a route name is not a screen";
  EXPECT_EQ(registry.FindByName("LoadingScreenView"), registry.Find<LoadingScreenView>());
  EXPECT_EQ(registry.FindByName("loadingscreenview"), nullptr) << "names compare case-sensitively";

  try {
    registry.Find<OtherView>();
    FAIL() << "an unregistered view class is an error";
  } catch (const ScreenNotRegisteredError& error) {
    EXPECT_NE(std::string(error.what()).find("OtherView"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace velmora::testing
