// What the user sets is there again after a restart on the same data folder,
// in a real window: the full application (offline, on the built-in content)
// has every setting of the settings screen changed and the lesson text's
// size, is closed and started again, and shows each change from its first
// frame on; the stand-alone viewer starts in the theme the user chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/settings/SettingsKeys.h"
#include "backend/BackendAddresses.h"
#include "backend/CountryCodes.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "home/HomeScreenView.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "root/AppConfigService.h"
#include "root/FullApplicationScene.h"
#include "root/StandaloneViewerScene.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "support/LocalHttpServer.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/status/IStatusPanel.h"
#include "ui/theme/ThemeController.h"

namespace velmora {
namespace {

namespace ui = engine::ui;
using Names = SettingsScreenView::Names;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// The frame's mean brightness, 0 (black) to 1 (white), on a coarse grid.
float Brightness(const engine::Texture2D& frame) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < frame.Height(); y += 9) {
    for (int x = 0; x < frame.Width(); x += 9, ++count) {
      auto c = frame.GetPixel(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  }
  return count ? static_cast<float>(sum / count) : 0.0f;
}

class SettingsRestartWindowTest : public testing::DesktopTest {
 protected:
  SettingsRestartWindowTest() {
    options_.frameSeconds = 0.1;
    RestartEngine();
  }
  void SetUp() override {
    SetUpSized(kWindowWidth, kWindowHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    auto refused = testing::LocalHttpServer::RefusedUrl("");
    engine::PlayerPrefs::SetString(BackendAddresses::kPrimaryBaseUrlKey, refused);
    engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, refused);
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
    engine::PlayerPrefs::SetString(SettingsPrefKeys::LanguageCode, "en");
    // An empty cached configuration: no announcements or stories over the home screen.
    engine::files::WriteAtomically(AppConfigService::CachePath(), "{}");
  }
  void TearDown() override {
    app_.reset();
    viewer_.reset();
    DesktopTest::TearDown();
  }

  // Closes the window and the application and starts the engine again on
  // the same data folder.
  void Restart() {
    app_.reset();
    viewer_.reset();
    Frames(1);
    DesktopTest::TearDown();
    RestartEngine();
    SetUpSized(kWindowWidth, kWindowHeight);
  }

  // Runs frames until `done` holds (and `settle` seconds more), noting the
  // brightest frame drawn on the way.
  bool WatchFrames(const std::function<bool()>& done, double limit, double settle, const std::string& name) {
    brightest_ = 0.0f;
    auto watch = [&] {
      auto frame = testing::WindowSession::Capture();
      if (frame) brightest_ = std::max(brightest_, Brightness(*frame));
      return done();
    };
    if (!Until(watch, limit)) return false;
    bool never = false;
    Until([&] { return watch() && never; }, settle);
    testing::WindowSession::Capture(name);
    return true;
  }

  // Starts the full application and waits for its home screen; the theme the
  // controller holds in the first frame, and the brightest frame up to then.
  void StartApplication() {
    app_ = FullApplicationScene::Load();
    Frames(1);
    firstTheme_ = app_->Container().Resolve<ThemeController>()->CurrentTheme();
    ASSERT_TRUE(WatchFrames([&] { return app_->ShownScreenName() == "HomeScreenView"; }, 60.0, 2.0,
                            "restart-home-" + std::to_string(++starts_)))
        << app_->ShownScreenName();
    app_->Container().Resolve<IStatusPanel>()->TryHidePanel();  // offline: the no-connection notice
    Frames(2);
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return app_->Container().Resolve<T>();
  }
  const auto& Top() {
    return std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History().back();
  }
  std::shared_ptr<ui::VisualElement> Root() { return Top().record.view->DocumentRoot(); }
  void Click(std::string_view name, std::string_view className = {}) {
    auto button = Root()->Q<ui::Button>(name, className);
    ASSERT_NE(button, nullptr) << name << className;
    button->Clicked().Invoke();
    Frames(2);
  }
  std::shared_ptr<SettingsScreenView> OpenSettings() {
    Get<INavigationService>()->OpenByName("SettingsScreenView");
    EXPECT_TRUE(Until([&] { return app_->ShownScreenName() == "SettingsScreenView"; }, 5.0));
    Seconds(0.5);
    return std::dynamic_pointer_cast<SettingsScreenView>(Top().record.view);
  }
  std::shared_ptr<LessonScreenView> OpenLesson() {
    Get<INavigationService>()->OpenByName("LessonScreenView", {std::string("bone-1")});
    EXPECT_TRUE(Until([&] { return app_->ShownScreenName() == "LessonScreenView"; }, 10.0));
    auto presenter = std::dynamic_pointer_cast<LessonScreenPresenter>(Top().record.presenter);
    EXPECT_TRUE(Until([&] { return presenter && presenter->CurrentItem(); }, 20.0));
    return std::dynamic_pointer_cast<LessonScreenView>(Top().record.view);
  }

  std::unique_ptr<FullApplicationScene> app_;
  std::unique_ptr<StandaloneViewerScene> viewer_;
  float brightest_ = 0.0f;
  int firstTheme_ = 0;
  int starts_ = 0;
};

TEST_F(SettingsRestartWindowTest, EveryChangeInTheSettingsIsThereAgainAfterARestart) {
  StartApplication();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(firstTheme_, ThemeCodes::Light) << "nothing chosen yet";
  EXPECT_GT(brightest_, 0.45f) << "the light home screen";

  // Every setting of the screen away from its first value.
  auto settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->LanguageIndex(), 1) << "English";
  ASSERT_EQ(settings->ThemeCode(), ThemeCodes::Light);
  const bool isolation = settings->IsolationFocus();
  const bool highlight = settings->SelectionHighlight();
  Click({}, Names::DarkClass);
  Click(Names::LanguageRow);
  Click(std::string(Names::LanguageButtonPrefix) + "0");  // Russian
  Click(Names::IsolationSwitch);
  Click(Names::HighlightSwitch);
  auto track = Root()->Q(Names::SpeedTrack);
  ASSERT_NE(track, nullptr);
  settings->SetSpeedFromPointer(10.0f + (track->ResolvedWidth() - 20.0f) * 0.75f);  // 1.6
  Frames(2);
  const float speed = settings->CameraSpeed();
  EXPECT_NEAR(speed, 1.6f, 0.01f);
  testing::WindowSession::Capture("restart-settings-changed");
  // The lesson text's size.
  auto lesson = OpenLesson();
  ASSERT_NE(lesson, nullptr);
  const int textSize = lesson->TextDisplayMode() == 2 ? 1 : 2;
  while (lesson->TextDisplayMode() != textSize) Click(LessonScreenView::kDisplayModeButton);

  Restart();
  StartApplication();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(firstTheme_, ThemeCodes::Dark) << "the chosen theme from the first frame on";
  EXPECT_LT(brightest_, 0.35f) << "no frame of the start is drawn light";
  EXPECT_TRUE(Root()->ClassListContains(ThemeController::DarkClass)) << "the home screen";
  EXPECT_EQ(Get<ILocalizationService>()->LanguageCode(), "ru");
  EXPECT_EQ(Root()->Q<ui::TextElement>(HomeScreenView::Names::Start)->Text(),
            std::string(HomeScreenView::kLandscapeStartPrefix) + "Открыть 3D-модель");

  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  testing::WindowSession::Capture("restart-settings-after");
  EXPECT_EQ(settings->ThemeCode(), ThemeCodes::Dark);
  EXPECT_TRUE(Root()->Q({}, Names::DarkClass)->ClassListContains(SettingsScreenView::Classes::Selected));
  EXPECT_EQ(settings->LanguageIndex(), 0);
  EXPECT_EQ(settings->IsolationFocus(), !isolation);
  EXPECT_EQ(settings->SelectionHighlight(), !highlight);
  EXPECT_NEAR(settings->CameraSpeed(), speed, 0.0001f);
  lesson = OpenLesson();
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->TextDisplayMode(), textSize);

  // The stand-alone viewer on the same folder starts dark as well.
  Restart();
  viewer_ = StandaloneViewerScene::Load();
  Frames(1);
  EXPECT_EQ(viewer_->Container().Resolve<ThemeController>()->CurrentTheme(), ThemeCodes::Dark);
  ASSERT_TRUE(WatchFrames([&] { return viewer_->IsMainViewerShown(); }, 60.0, 1.0, "restart-viewer"));
  EXPECT_LT(brightest_, 0.35f) << "no frame of the viewer's start is drawn light";
}

}  // namespace
}  // namespace velmora
