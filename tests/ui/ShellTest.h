#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/Screen.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/theme/ThemeController.h"

namespace velmora::testing {

// The shell's own services as the application binds them: navigation, UI
// host, screen and panel factories, status panel and theme. The log, the
// analytics, the localization, the screen list and the layouts are the
// caller's.
inline void BindShellServices(engine::Container& container) {
  container.Bind<INavigationService>().To<NavigationService>().AsSingle();
  container.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
  container.Bind<IScreenFactory>().To<ScreenFactory>().AsSingle();
  container.Bind<IPanelFactory>().To<PanelFactory>().AsSingle();
  container.Bind<IStatusPanel>().To<StatusPanelService>().AsSingle();
  container.Bind<ThemeController>()
      .FromMethod([](engine::Container& c) { return ThemeController::FindOrCreate(c); })
      .AsSingle();
}

// The shell wired as the application wires it, with recording fakes for the
// log, the analytics and the localization, inline test layouts and a screen
// list of test screens plus the shell's own (on a 1280 x 800 screen).
class ShellTest : public EngineTest {
 protected:
  ShellTest() {
    engine::Screen::SetSize(1280, 800);
    layouts_->layouts["Test"] = std::string(kTestLayout);
    layouts_->layouts["Other"] = std::string(kTestLayout);
    layouts_->layouts["OtherPortrait"] = std::string(kTestLayout);
    layouts_->layouts["Tutorial"] = std::string(kTestLayout);

    registry_->Add(ScreenRegistration::RegisterScreenPair<TestView, TestPresenter>("Test"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<OtherView, OtherPresenter>("Other", "OtherPortrait", true));
    registry_->Add(ScreenRegistration::RegisterScreenPair<TutorialView, TutorialFlow>("Tutorial"));
    registry_->Add(ShellScreens::LoadingScreen());
    ShellScreens::AddPanelsAndRoutes(*registry_);

    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(analytics_);
    container_.Bind<ILocalizationService>().FromInstance(localization_);
    container_.Bind<ScreenRegistry>().FromInstance(registry_);
    container_.Bind<IScreenLayoutProvider>().FromInstance(layouts_);
    BindShellServices(container_);
  }

  INavigationService& Navigation() { return *container_.Resolve<INavigationService>(); }
  NavigationService& History() {
    return static_cast<NavigationService&>(*container_.Resolve<INavigationService>());
  }
  StatusPanelService& Status() { return static_cast<StatusPanelService&>(*container_.Resolve<IStatusPanel>()); }
  ThemeController& Theme() { return *container_.Resolve<ThemeController>(); }

  // The presenter of the history entry (0 is the bottom).
  TestPresenterBase& PresenterAt(std::size_t index) {
    return static_cast<TestPresenterBase&>(*History().History().at(index).record.presenter);
  }
  const std::string& NameAt(std::size_t index) { return History().History().at(index).record.registration->Name(); }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<InlineLayouts> layouts_ = std::make_shared<InlineLayouts>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  engine::Container container_;
};

}  // namespace velmora::testing
