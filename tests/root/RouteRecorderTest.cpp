#include "root/RouteRecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "root/StartupRouteDecider.h"
#include "ui/ShellTest.h"

namespace velmora {
namespace {

// Screens named as the application's: the recorder knows them by name.
class HomeScreenView : public testing::TestView {};
class SectionPanelView : public testing::TestView {};
class QuizScreenView : public testing::TestView {};
class LessonScreenView : public testing::TestView {};

// The settings as the application keeps them, counting the saves.
class CountingSettings final : public SettingsService {
 public:
  using SettingsService::SettingsService;
  engine::Task<void> SaveSettingsAsync() override {
    ++saves;
    return SettingsService::SaveSettingsAsync();
  }
  int saves = 0;
};

class RouteRecorderTest : public testing::ShellTest {
 protected:
  RouteRecorderTest() {
    registry_->Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, testing::PresenterOf<HomeScreenView>>("Test"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<SectionPanelView, testing::PresenterOf<SectionPanelView>>("Test"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<QuizScreenView, testing::PresenterOf<QuizScreenView>>("Test"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<LessonScreenView, testing::PresenterOf<LessonScreenView>>("Test"));
    recorder_ = std::make_unique<RouteRecorder>(container_.Resolve<INavigationService>(), settings_, log_);
    Navigation().Open<HomeScreenView>();
    Frames(1);
  }
  ~RouteRecorderTest() override { recorder_.reset(); }

  std::shared_ptr<CountingSettings> settings_ =
      std::make_shared<CountingSettings>(std::make_shared<SettingsStore>());
  std::unique_ptr<RouteRecorder> recorder_;
};

TEST_F(RouteRecorderTest, ASectionPanelOnTopStoresTheRouteAndItsSectionWithOneSave) {
  ASSERT_EQ(settings_->GetLastRoute(), "HomeScreenView");
  const int before = settings_->saves;

  Navigation().Open<SectionPanelView>({std::string("organ")});
  Frames(3);

  EXPECT_EQ(settings_->GetLastRoute(), "SectionPanelView");
  EXPECT_EQ(settings_->GetLastSection(), "organ");
  EXPECT_EQ(settings_->saves, before + 1);

  // Another main screen takes the route and leaves the section as it was.
  Navigation().NavigateBack();
  Frames(1);
  EXPECT_EQ(settings_->GetLastRoute(), "HomeScreenView");
  EXPECT_EQ(settings_->GetLastSection(), "organ");
  EXPECT_EQ(settings_->saves, before + 2);
}

TEST_F(RouteRecorderTest, TheSameScreenAndSectionAgainStoresNothing) {
  Navigation().Open<SectionPanelView>({std::string("organ")});
  Frames(1);
  const int before = settings_->saves;

  // A new screen on top, with the route and section already stored.
  Navigation().Open<SectionPanelView>({std::string("organ")});
  Frames(2);
  EXPECT_EQ(settings_->saves, before);

  // The same section panel with another section is a change.
  Navigation().Open<SectionPanelView>({std::string("bone")});
  Frames(1);
  EXPECT_EQ(settings_->GetLastSection(), "bone");
  EXPECT_EQ(settings_->saves, before + 1);
}

TEST_F(RouteRecorderTest, ScreensThatAreNoStartRouteAreNotRecorded) {
  const int before = settings_->saves;
  // Both would map to the home route by their unknown names.
  Navigation().Open<QuizScreenView>();
  Frames(1);
  Navigation().Open<LessonScreenView>({std::string("bone-1")});
  Frames(1);

  EXPECT_EQ(settings_->GetLastRoute(), "HomeScreenView");
  EXPECT_EQ(settings_->saves, before);
}

// The section panel and the entry list store route names of their own; the
// next start must reopen them all the same.
TEST(StartupRouteDeciderTest, ScreenNamesAndStoredRouteNamesGiveTheirRoute) {
  const std::pair<std::string_view, StartRoute> cases[] = {
      {"SectionPanelView", StartRoute::SectionPanel}, {"section", StartRoute::SectionPanel},
      {"EntryListView", StartRoute::EntryList},       {"entries", StartRoute::EntryList},
      {" ProfileView ", StartRoute::Profile},         {"home", StartRoute::Home},
      {"QuizScreenView", StartRoute::Home},           {"", StartRoute::Home},
  };
  for (const auto& [name, route] : cases) {
    EXPECT_EQ(StartupRouteDecider::RouteOfScreen(name), route) << name;
  }
}

}  // namespace
}  // namespace velmora
