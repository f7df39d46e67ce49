#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiEvents.h"
#include "main_viewer/MainViewerView.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "ui/localization/LocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/theme/ThemeController.h"

namespace velmora::testing {

// Analytics that keep every event the viewer sends.
class ViewerAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view action) override { actions.emplace_back(action); }
  void ReportScreenShown(std::string_view) override {}
  void ReportToolAction(std::string_view action, std::string_view structure) override {
    tools.emplace_back(std::string(action) + ":" + std::string(structure));
  }
  void SetIsolationActive(bool isolated) override { isolations.push_back(isolated); }
  void SetViewerActive(bool visible) override { visibility.push_back(visible); }
  void ReportPromoActionTaken() override { ++promoActions; }
  std::vector<std::string> actions;
  std::vector<std::string> tools;
  std::vector<bool> isolations;
  std::vector<bool> visibility;
  int promoActions = 0;
};

// Shows and hides the view, nothing else.
class ViewOnlyPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<MainViewerView>>, ILogService>;
  ViewOnlyPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<MainViewerView> view,
                    std::shared_ptr<ILogService> log)
      : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)) {}
  void Open(const ScreenArgs&) override { view_->ShowScreenView(); }
  void Close() override { view_->HideScreenView(); }

 private:
  std::shared_ptr<MainViewerView> view_;
};

// The UI shell as the application wires it (layouts from the assets, on a
// 1280 x 800 screen) with recording fakes and a main scene camera, for the
// viewer's screens. A test adds its screens to registry_.
class ViewerShellTest : public EngineTest {
 protected:
  // With realLocalization the application's localization service is bound
  // (texts from the assets, structure names from the scene's catalogue);
  // otherwise a fake whose texts the test sets. A given status panel takes
  // the place of the shell's.
  explicit ViewerShellTest(bool realLocalization = false, std::shared_ptr<IStatusPanel> status = nullptr) {
    engine::Screen::SetSize(1280, 800);
    registry_->Add(ShellScreens::LoadingScreen());
    ShellScreens::AddPanelsAndRoutes(*registry_);
    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(viewerAnalytics_);
    if (realLocalization) {
      container_.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
    } else {
      container_.Bind<ILocalizationService>().FromInstance(localization_);
    }
    container_.Bind<ScreenRegistry>().FromInstance(registry_);
    container_.Bind<INavigationService>().To<NavigationService>().AsSingle();
    container_.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
    container_.Bind<IScreenLayoutProvider>().FromInstance(layouts_);
    container_.Bind<IScreenFactory>().To<ScreenFactory>().AsSingle();
    container_.Bind<IPanelFactory>().To<PanelFactory>().AsSingle();
    if (status) {
      container_.Bind<IStatusPanel>().FromInstance(std::move(status));
    } else {
      container_.Bind<IStatusPanel>().To<StatusPanelService>().AsSingle();
    }
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<ThemeController>()
        .FromMethod([](engine::Container& c) { return ThemeController::FindOrCreate(c); })
        .AsSingle();
    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0, 1, -4});
  }

  // Clicks a button of the view's tree by name (its click handlers run).
  void Click(std::string_view name) {
    auto button = view_->DocumentRoot()->Q<engine::ui::Button>(name);
    ASSERT_TRUE(button) << name;
    button->Clicked().Invoke();
  }
  std::shared_ptr<engine::ui::VisualElement> Element(std::string_view name) {
    return view_->DocumentRoot()->Q(name);
  }
  bool Displayed(std::string_view name) {
    auto element = Element(name);
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  bool Has(std::string_view name, std::string_view className) {
    auto element = Element(name);
    return element && element->ClassListContains(className);
  }
  std::string TextOf(std::string_view name) {
    auto label = view_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    return label ? label->Text() : std::string("<missing>");
  }
  engine::ui::Panel* Panel() { return view_->DocumentRoot()->GetPanel(); }
  // The centre of an element in panel coordinates.
  engine::Vector2 CentreOf(std::string_view name) {
    auto bound = Element(name)->WorldBound();
    return {bound.x + bound.width / 2, bound.y + bound.height / 2};
  }
  // The screen point (pixels from the bottom-left) of a panel point.
  engine::Vector2 ScreenPoint(engine::Vector2 panelPoint) { return Panel()->PanelToScreen(panelPoint); }

  INavigationService& Navigation() { return *container_.Resolve<INavigationService>(); }
  NavigationService& History() { return static_cast<NavigationService&>(Navigation()); }
  ThemeController& Theme() { return *container_.Resolve<ThemeController>(); }
  ISettingsService& Settings() { return *container_.Resolve<ISettingsService>(); }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<InlineLayouts> layouts_ = std::make_shared<InlineLayouts>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  engine::Container container_;
  // Opens the viewer with a presenter that only shows and hides it.
  void OpenViewOnly() {
    registry_->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, ViewOnlyPresenter>("MainViewerView"));
    Navigation().Open<MainViewerView>({true});
    view_ = std::static_pointer_cast<MainViewerView>(History().History().back().record.view);
    Frames(2);
  }

  std::shared_ptr<ViewerAnalytics> viewerAnalytics_ = std::make_shared<ViewerAnalytics>();
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<MainViewerView> view_;
};

}  // namespace velmora::testing
