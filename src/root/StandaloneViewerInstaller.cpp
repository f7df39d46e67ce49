#include "root/StandaloneViewerInstaller.h"

#include "app/host/NullDeviceProfile.h"
#include "app/logging/AppLog.h"
#include "app/logging/ConsoleLogService.h"
#include "app/prefs/JsonRecordStore.h"
#include "root/ApplicationScreens.h"
#include "quiz/QuizBindings.h"
#include "root/SceneServicesInstaller.h"
#include "root/StartupLoader.h"
#include "root/ViewerServicesInstaller.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Resources.h"
#include "engine/scene/AudioSource.h"
#include "scene/assets/IPrefabCache.h"
#include "scene/names/NullStructureNameResolver.h"
#include "scene/packages/NullContentPackageDownloads.h"
#include "scene/parts/NullStructurePartLoader.h"
#include "telemetry/NullAnalyticsService.h"
#include "ui/localization/LocalizationInitializer.h"
#include "ui/localization/LocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ScreenLayoutProvider.h"
#include "ui/screens/UiHost.h"
#include "ui/status/NullStatusPanel.h"
#include "ui/theme/ThemeController.h"
#include "viewer/pins/PlacementLists.h"
#include "viewer/sound/SoundPlayer.h"
#include "viewer/state/ViewerStateBindings.h"

namespace velmora {

namespace {

// The viewer's sounds play on an audio source of their own object.
std::shared_ptr<engine::AudioSource> NewSoundSource() {
  auto object = engine::GameObject::Create("Structure Sounds");
  return object->AddComponent<engine::AudioSource>();
}

}  // namespace

void StandaloneViewerInstaller::InstallBindings(engine::Container& c) {
  // 1. Logging to the console; analytics, status panel and device flags that do nothing.
  //    The static helpers log through the same service.
  c.Bind<ILogService>()
      .To<ConsoleLogService>()
      .FromMethod([](engine::Container&) {
        auto log = std::make_shared<ConsoleLogService>();
        AppLog::Use(log);
        return log;
      })
      .AsSingle();
  c.Bind<IAnalyticsService>().To<NullAnalyticsService>().AsSingle();
  c.Bind<IStatusPanel>().To<NullStatusPanel>().AsSingle();
  c.Bind<IDeviceProfile>().To<NullDeviceProfile>().AsSingle();

  // 2. The screens (the application's one list), the UI host, the screen
  //    factory, navigation and the scene's theme controller.
  c.Bind<ScreenRegistry>().FromMethod([](engine::Container&) { return ApplicationScreens::CreateRegistry(); }).AsSingle();
  c.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
  c.Bind<IScreenLayoutProvider>().To<ScreenLayoutProvider>().AsSingle();
  c.Bind<IScreenFactory>().To<ScreenFactory>().AsSingle();
  c.Bind<INavigationService>().To<NavigationService>().AsSingle();
  c.Bind<ThemeController>()
      .FromMethod([](engine::Container& container) { return ThemeController::FindOrCreate(container); })
      .AsSingle();

  // 3. Settings, localization (made at start) and JSON records.
  c.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
  c.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  c.Bind<ILocalizationService>().To<LocalizationService>().AsSingle().NonLazy();
  c.Bind<ILocalizationInitializer>().To<LocalizationInitializer>().AsSingle();
  c.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();

  // 4. The backend client is not bound: nothing here reaches the server.

  // 5. The viewer-state service under all its interfaces and itself, made at start.
  ViewerStateBindings::Install(c);

  // 6. Package downloads, sound names and structure parts that do nothing;
  //    the sound player therefore never finds a clip to play.
  c.Bind<IContentPackageDownloads>().To<NullContentPackageDownloads>().AsSingle();
  c.Bind<IStructureNameResolver>().To<NullStructureNameResolver>().AsSingle();
  c.Bind<IStructurePartLoader>().To<NullStructurePartLoader>().AsSingle();
  c.Bind<ISoundPlayer>()
      .To<SoundPlayer>()
      .FromMethod([](engine::Container& container) {
        return container.Instantiate<SoundPlayer>(NewSoundSource());
      })
      .AsSingle();
  // The template cache the full application's content services bind: the
  // scene services' template loader needs it.
  c.Bind<IPrefabCache>().To<PrefabCache>().AsSingle();

  // 7. The main viewer's services.
  ViewerServicesInstaller(c).InstallBindings();
  // The quiz that the viewer's quiz button opens.
  QuizBindings::Install(c);

  // 8. The scene's start-up loader, made at start.
  c.Bind<StartupLoader>().FromComponentInScene().AsSingle().NonLazy();

  // 9. The scene services with this viewer's settings: pins from the
  //    built-in placement list, no scene extras. An empty relation text
  //    field takes the built-in text.
  auto builtIn = SceneInstallerSettings::WithBuiltInTexts(modelRoot);
  SceneInstallerSettings settings(modelRoot, relationText1 ? relationText1 : builtIn.RelationText1,
                                  relationText2 ? relationText2 : builtIn.RelationText2,
                                  relationText3 ? relationText3 : builtIn.RelationText3, markersRoot, material1,
                                  material2, material3, material4, layerMode, ghostMaterial, ghostOpacity,
                                  /*useStructureInfoComponent=*/true, /*bindSceneExtras=*/false,
                                  engine::Resources::LoadText(PlacementLists::kPinPlacementsPath));
  SceneServicesInstaller(c, std::move(settings)).InstallBindings();
}

}  // namespace velmora
