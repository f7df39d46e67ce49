// The stand-alone viewer from its composition root to the open main viewer,
// headless on the simulated clock, with the built-in sample model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/host/NullDeviceProfile.h"
#include "app/host/AppConstants.h"
#include "app/logging/ConsoleLogService.h"
#include "app/logging/FileLogService.h"
#include "app/prefs/EncryptedPrefs.h"
#include "app/settings/SettingsKeys.h"
#include "root/StandaloneViewerScene.h"
#include "engine/core/InputSimulator.h"
#include "engine/core/Mathf.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Renderer.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/MainViewerView.h"
#include "main_viewer/ViewerSettingFlags.h"
#include "engine/ui/TextField.h"
#include "settings_tools/search/SearchScreenView.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "settings_tools/tutorial/TutorialFlow.h"
#include "scene/names/NullStructureNameResolver.h"
#include "scene/packages/IContentPackageDownloads.h"
#include "scene/parts/IStructurePartLoader.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/structures/StructureCatalog.h"
#include "support/EngineTest.h"
#include "telemetry/NullAnalyticsService.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/status/NullStatusPanel.h"
#include "ui/theme/ThemeController.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"
#include "viewer/state/ViewerStateService.h"

namespace velmora {
namespace {

class StandaloneViewerTest : public testing::EngineTest {
 protected:
  StandaloneViewerTest() { engine::Screen::SetSize(1280, 800); }
  ~StandaloneViewerTest() override { viewer_.reset(); }

  // Loads the viewer's scene; the start runs from the next frame on.
  void Load(std::string startContentId = {}) {
    viewer_ = StandaloneViewerScene::Load(std::move(startContentId));
  }
  // Loads and runs frames until the start flow (with its downloads) has ended.
  void Start(std::string startContentId = {}) {
    Load(std::move(startContentId));
    ASSERT_TRUE(Until([&] {
      auto task = viewer_->Loader()->StartTask();
      return task.IsValid() && task.IsCompleted();
    }, 60.0));
    Frames(2);  // the saved view is put back one frame after the viewer opens
  }
  // Ends this run of the application and starts the engine again on the
  // same data folder.
  void Restart() {
    viewer_.reset();
    RestartEngine();
    engine::Screen::SetSize(1280, 800);
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return viewer_->Container().Resolve<T>();
  }
  std::shared_ptr<engine::GameObject> Structure(std::string_view name) {
    for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
      if (engine::IsAlive(object) && object->GetName() == name) return object;
    }
    return nullptr;
  }
  std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    for (const auto& object : Get<ISelectedSet>()->Items()) names.push_back(object->GetName());
    return names;
  }
  void ExpectNoErrors() {
    auto errors = Console().Errors();
    EXPECT_TRUE(errors.empty()) << errors.front();
  }

  std::unique_ptr<StandaloneViewerScene> viewer_;
};

TEST_F(StandaloneViewerTest, TheRootResolvesEveryBindingItMakesAndTheStartOpensTheSampleModelInTheMainViewer) {
  Load();
  try {
    viewer_->Container().ValidateAll();
  } catch (const engine::ContainerException& error) {
    FAIL() << "a binding of the stand-alone root does not resolve: " << error.what();
  }
  EXPECT_NE(std::dynamic_pointer_cast<ConsoleLogService>(Get<ILogService>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NullAnalyticsService>(Get<IAnalyticsService>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NullStatusPanel>(Get<IStatusPanel>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NullDeviceProfile>(Get<IDeviceProfile>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NullStructureNameResolver>(Get<IStructureNameResolver>()), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ViewerStateService>(Get<IViewerStateStore>()), Get<ViewerStateService>())
      << "one viewer-state service under its interface and itself";
  EXPECT_EQ(Get<StartupLoader>(), viewer_->Loader()) << "the scene's loader";

  // The do-nothing services answer at once.
  std::vector<float> reported;
  auto download = Get<IContentPackageDownloads>()->DownloadAsync("bone_body", [&](float f) { reported.push_back(f); }, {});
  EXPECT_TRUE(download.IsCompletedSuccessfully());
  EXPECT_EQ(reported, std::vector<float>{1.0f});
  EXPECT_TRUE(Get<IStructurePartLoader>()->EnsurePartLoadedAsync("Heart", {}).IsCompletedSuccessfully());

  ASSERT_TRUE(Until([&] { return viewer_->Loader()->StartTask().IsValid() && viewer_->Loader()->StartTask().IsCompleted(); }, 60.0));
  EXPECT_EQ(viewer_->Loader()->ChosenContentId(), StartupLoader::kBuiltInStartContentId);
  EXPECT_EQ(Get<IRegionKeyState>()->ContentId(), StartupLoader::kBuiltInStartContentId);
  EXPECT_GT(viewer_->LoadedStructureCount(), 200u);
  ASSERT_NE(Structure("Sternum"), nullptr);
  EXPECT_NE(Structure("Heart"), nullptr);

  EXPECT_TRUE(viewer_->IsMainViewerShown());
  auto& history = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History();
  ASSERT_EQ(history.size(), 1u);
  ASSERT_EQ(history[0].args.Size(), 1u);
  EXPECT_EQ(std::any_cast<bool>(history[0].args.At(0)), true);

  // The start's settings: the start theme and the flag, saved.
  auto settings = Get<ISettingsService>();
  EXPECT_EQ(settings->GetTheme(), 2);
  EXPECT_TRUE(settings->GetFlagA());
  EXPECT_TRUE(Console().Contains("The start content is in the scene"));
  ExpectNoErrors();

  // The end of the scene disposes the open screen and lets go of its
  // presenter (once its last frame waits have run), although the presenter
  // holds services that hold the navigation that held it.
  std::weak_ptr<ScreenPresenter> presenter = history[0].record.presenter;
  ASSERT_FALSE(presenter.expired());
  viewer_.reset();
  Frames(2);
  EXPECT_TRUE(presenter.expired());
}

TEST_F(StandaloneViewerTest, AClickSelectsAStructureAndTheInformationPanelShowsItsLocalizedName) {
  Start();
  Seconds(1.0);  // the framing move has ended
  auto sternum = Structure("Sternum");
  ASSERT_NE(sternum, nullptr);
  auto camera = viewer_->Camera();
  auto center = sternum->GetComponent<engine::Renderer>()->GetBounds().center;
  auto screenPoint = camera->WorldToScreenPoint(center);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit));
  std::string expected = hit.GetGameObject()->GetName();

  // The pointer comes from the window's far corner within the press's own
  // frame (a synthetic click): the model does not turn and the click selects
  // what is under the pointer.
  engine::Vector2 at(screenPoint.x, screenPoint.y);
  engine::InputSimulator::MoveMouse(engine::Vector2(5, 5));
  Frames(1);
  auto cameraBefore = camera->GetTransform()->GetPosition();
  engine::InputSimulator::MoveMouse(at);
  engine::InputSimulator::PressMouse(0, at);
  Frames(1);
  engine::InputSimulator::ReleaseMouse(0, at);
  Frames(3);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{expected});
  EXPECT_LT(engine::Vector3::Distance(camera->GetTransform()->GetPosition(), cameraBefore), 1e-4f)
      << "the camera did not orbit";

  auto record = Get<StructureCatalog>()->Find(expected);
  ASSERT_TRUE(record && record->Names);
  auto& history = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History();
  auto title = history.back().record.view->DocumentRoot()->Q<engine::ui::Label>(MainViewerView::Names::InfoTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), Get<ILocalizationService>()->PickLocalizedVariant(*record->Names));
  ExpectNoErrors();
}

// A drag with a structure selected turns the model round in front of the
// camera, as it does without a selection: the selected heart stays in view.
TEST_F(StandaloneViewerTest, ADragWithAStructureSelectedTurnsTheModelWithoutLosingIt) {
  Start();
  Seconds(1.0);
  auto heart = Structure("Heart");
  ASSERT_NE(heart, nullptr);
  auto camera = viewer_->Camera();
  auto centre = heart->GetComponent<engine::Renderer>()->GetBounds().center;
  auto point = camera->WorldToScreenPoint(centre);
  engine::Vector2 at(point.x, point.y);
  engine::InputSimulator::MoveMouse(at);
  Frames(1);
  engine::InputSimulator::Click(0, at);
  Frames(3);
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Heart"});
  Seconds(1.0);  // a framing the click started has ended

  // 200 pixels to the right, ten pixels a frame.
  engine::InputSimulator::PressMouse(0, at);
  Frames(1);
  for (int step = 1; step <= 20; ++step) {
    engine::InputSimulator::MoveMouse(at + engine::Vector2(10.0f * step, 0));
    Frames(1);
  }
  engine::InputSimulator::ReleaseMouse(0, at + engine::Vector2(200, 0));
  Seconds(2.0);  // the camera has eased to its rig

  auto transform = camera->GetTransform();
  const auto toHeart = (centre - transform->GetPosition()).Normalized();
  const float angle = std::acos(std::clamp(engine::Vector3::Dot(transform->Forward(), toHeart), -1.0f, 1.0f)) *
                      engine::Mathf::Rad2Deg;
  EXPECT_LT(angle, camera->GetFieldOfView() * 0.5f) << "the heart is in the view";
  auto shown = camera->WorldToScreenPoint(centre);
  EXPECT_GT(shown.z, 0.0f);
  EXPECT_GT(shown.x, 0.0f);
  EXPECT_LT(shown.x, static_cast<float>(engine::Screen::Width()));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Heart"}) << "the drag keeps the selection";
}

TEST_F(StandaloneViewerTest, TheViewerStateIsSavedAndTheNextStartFromTheSameDataFolderRestoresIt) {
  Start("bone_muscle_upperlimb.lt");
  ASSERT_TRUE(viewer_->IsMainViewerShown());
  // Two structures selected: the last one is shown and saved.
  auto humerus = Structure("Humerus.lt");
  auto ulna = Structure("Ulna.lt");
  ASSERT_NE(humerus, nullptr);
  ASSERT_NE(ulna, nullptr);
  Get<ISelectionService>()->Select(ulna);
  Get<ISelectionService>()->AddToSelection(humerus);
  ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"Ulna.lt", "Humerus.lt"}));
  Seconds(3.0);
  ASSERT_TRUE(engine::PlayerPrefs::HasKey(ViewerStateService::kPreferenceKey)) << "saved by the autosave";
  auto& shown = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History();
  auto title = shown.back().record.view->DocumentRoot()->Q<engine::ui::Label>(MainViewerView::Names::InfoTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), Get<ILocalizationService>()->GetText("Humerus.lt", "UI")) << "the left humerus is shown";

  Restart();
  Start();  // the scene asks for the built-in content; the saved view wins
  EXPECT_EQ(viewer_->Loader()->ChosenContentId(), "bone_muscle_upperlimb.lt");
  EXPECT_EQ(Get<IRegionKeyState>()->ContentId(), "bone_muscle_upperlimb.lt");
  EXPECT_TRUE(viewer_->IsMainViewerShown());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Humerus.lt"});
  ExpectNoErrors();
}

// The viewer opens in the system's language on a first start (stored then),
// and in the stored language on the next start, whatever the system says;
// the start theme reaches the screen's root through the theme controller.
TEST_F(StandaloneViewerTest, TheViewerOpensInTheStoredLanguageElseTheSystemLanguageWithTheStartTheme) {
  struct Case {
    engine::SystemLanguage system;
    bool restart;
    std::string search;
  } cases[] = {
      {engine::SystemLanguage::English, false, "Search"},
      {engine::SystemLanguage::Russian, true, "Search"},
      {engine::SystemLanguage::Russian, false, "Поиск"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("expecting '" + c.search + "'");
    if (!c.restart) {
      viewer_.reset();
      engine::PlayerPrefs::DeleteAll();
      engine::PlayerPrefs::Save();
    }
    Restart();
    engine::Application::SetSystemLanguageOverride(c.system);
    Start();
    engine::Application::SetSystemLanguageOverride(std::nullopt);
    ASSERT_TRUE(viewer_->IsMainViewerShown());
    auto& history = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History();
    auto root = history.back().record.view->DocumentRoot();
    auto search = root->Q<engine::ui::Button>(MainViewerView::Names::Search);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->Text(), c.search);
    EXPECT_TRUE(root->ClassListContains(ThemeController::DarkClass));
    EXPECT_FALSE(root->ClassListContains(ThemeController::LightClass));
    ExpectNoErrors();
  }
}

// The console-only viewer writes no log file: an unreadable encrypted
// setting and a version text that is no number are logged by its console
// log service.
TEST_F(StandaloneViewerTest, TheStaticHelpersLogThroughTheViewersConsoleLogService) {
  engine::PlayerPrefs::SetString(SettingsPrefKeys::SecureTextA, std::string(EncryptedPrefs::kMarkerPrefix) + "damaged");
  Start();
  engine::Application::SetVersionOverride("v2");
  AppConstants::ClearVersionCache();
  EXPECT_EQ(AppConstants::GetAppVersionNumber(), 0.0);
  engine::Application::SetVersionOverride(std::nullopt);
  AppConstants::ClearVersionCache();

  EXPECT_TRUE(Console().Contains(std::string(ConsoleLogService::kPrefix) + "WARNING: The encrypted preference"));
  EXPECT_TRUE(Console().Contains(std::string(ConsoleLogService::kPrefix) + "ERROR: The application version"));
  EXPECT_FALSE(Console().Contains(FileLogService::kTag));
  EXPECT_FALSE(std::filesystem::exists(engine::Application::PersistentDataPath() / FileLogService::kLogFileName));
  Console().Clear();
}

// The first ordinary show offers the gesture tutorial; the flag that says so
// is stored, so that the next start of the application does not offer it.
TEST_F(StandaloneViewerTest, TheGestureTutorialIsOfferedOnceAcrossARestart) {
  auto ordinaryShow = [&] {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
    navigation->Open<MainViewerView>({});
    Frames(2);
    return std::dynamic_pointer_cast<MainViewerPresenter>(navigation->History().back().record.presenter);
  };
  Start();
  auto first = ordinaryShow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Tutorial().Active());
  EXPECT_TRUE(ViewerSettingFlags::GestureTutorialSeen(*Get<ISettingsService>()));

  Restart();
  Start();
  EXPECT_TRUE(ViewerSettingFlags::GestureTutorialSeen(*Get<ISettingsService>())) << "stored";
  auto second = ordinaryShow();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->Tutorial().Active());
  ExpectNoErrors();
}

TEST_F(StandaloneViewerTest, DestroyingTheLoaderDuringTheLoadOpensNoViewer) {
  Load();
  Frames(2);  // the load has begun
  ASSERT_TRUE(viewer_->Loader()->StartTask().IsValid());
  ASSERT_FALSE(viewer_->Loader()->StartTask().IsCompleted());
  engine::Object::Destroy(viewer_->Loader()->GetGameObject());
  ASSERT_TRUE(Until([&] { return viewer_->Loader()->StartTask().IsCompleted(); }, 60.0));
  Frames(5);
  EXPECT_FALSE(viewer_->IsMainViewerShown());
  EXPECT_TRUE(std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>())->History().empty());
  EXPECT_FALSE(Console().Contains("The start content is in the scene"));
  ExpectNoErrors();
}

TEST_F(StandaloneViewerTest, TheSearchSettingsAndTutorialScreensOpenOverTheViewerFromItsServices) {
  Start();
  auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
  auto top = [&] { return navigation->History().back().record.view; };
  auto viewer = top();
  viewer->DocumentRoot()->Q<engine::ui::Button>("section-search")->Clicked().Invoke();
  Frames(2);
  auto search = std::dynamic_pointer_cast<SearchScreenView>(top());
  ASSERT_TRUE(search) << "the section bar's search item opens the search screen";
  search->Field()->SetValue("кость");
  EXPECT_GT(search->ResultList()->ChildCount(), 1);
  search->DocumentRoot()->Q<engine::ui::Button>(SearchScreenView::Names::Close)->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(top(), viewer);

  navigation->OpenByName("SettingsScreenView");
  Frames(2);
  auto settings = std::dynamic_pointer_cast<SettingsScreenView>(top());
  ASSERT_TRUE(settings);
  const bool highlight = Get<ISettingsService>()->GetRenderToggle();
  settings->DocumentRoot()->Q<engine::ui::Button>(SettingsScreenView::Names::HighlightSwitch)->Clicked().Invoke();
  Frames(2);
  EXPECT_NE(Get<ISettingsService>()->GetRenderToggle(), highlight);
  navigation->NavigateBack();
  Frames(2);

  navigation->OpenByName("TutorialView");
  Frames(2);
  ASSERT_TRUE(std::dynamic_pointer_cast<TutorialView>(top()));
  ASSERT_TRUE(dynamic_cast<TutorialFlow*>(navigation->History().back().record.presenter.get()));
  navigation->NavigateBack();
  Frames(2);
  EXPECT_EQ(top(), viewer);
  ExpectNoErrors();
}

}  // namespace
}  // namespace velmora
