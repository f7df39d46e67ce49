// The account screens in the application's registry, under the names the
// main viewer's profile button and the section bar open.
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/ProfileView.h"
#include "account/SignInView.h"
#include "main_viewer/MainViewerPresenter.h"
#include "root/ApplicationScreens.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::testing {
namespace {

// The lookup uses the constants of the callers, not literals, so renaming a screen on one side
// only makes the lookup fail here.
TEST(AccountScreensTest, TheProfileAndSignInScreensAreRegisteredUnderTheNamesOthersOpen) {
  auto registry = ApplicationScreens::CreateRegistry();
  auto profile = registry->FindByName(MainViewerPresenter::kProfileScreen);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->IsView<ProfileView>());
  // The profile entry is pinned by its position, the fifth in the bar; inserting or moving an item
  // before it means changing this index too.
  EXPECT_EQ(SectionNavBar::Items[4].screenName, AccountScreens::Profile);
  auto signIn = registry->FindByName(AccountScreens::SignIn);
  ASSERT_TRUE(signIn);
  EXPECT_TRUE(signIn->IsView<SignInView>());
}

// The prefix tells which call was made: "open" for a call by name, "reset" for one by type. A
// reset carries no name, so its type is compared with ProfileView and anything else is noted as
// "reset other".
class OpeningNavigation final : public INavigationService {
 public:
  bool CanGoBack() const override { return false; }
  void OpenScreen(std::type_index, ScreenArgs) override {}
  void OpenScreenByName(std::string_view name, ScreenArgs) override { opened.push_back("open " + std::string(name)); }
  void ResetAndOpenScreen(std::type_index type, ScreenArgs) override {
    opened.push_back(type == std::type_index(typeid(ProfileView)) ? "reset ProfileView" : "reset other");
  }
  void NavigateBack() override {}
  bool LeaveScreen(const ScreenPresenter&) override { return false; }
  std::vector<std::string> opened;
};

// A reset needs the view's type, which only the registry can give. An unknown name, or no registry
// at all, falls back to opening by name, which is why the same profile screen gives "reset
// ProfileView" first and "open ProfileView" last.
TEST(AccountScreensTest, ResetAndOpenClearsForARegisteredScreenAndOpensAnUnknownOneByName) {
  auto registry = ApplicationScreens::CreateRegistry();
  OpeningNavigation navigation;
  AccountScreens::ResetAndOpen(navigation, registry.get(), AccountScreens::Profile);
  AccountScreens::ResetAndOpen(navigation, registry.get(), "NoSuchView");
  AccountScreens::ResetAndOpen(navigation, nullptr, AccountScreens::Profile);
  EXPECT_EQ(navigation.opened,
            (std::vector<std::string>{"reset ProfileView", "open NoSuchView", "open ProfileView"}));
}

}  // namespace
}  // namespace velmora::testing
