/*
 * Registers the services that the rest of the application gets by injection. The telemetry flag is
 * read twice: first to choose between real and null analytics, with the gallery and support
 * bindings beside the real one, and later to add the voice-over services. Both branches bind
 * IAnalyticsService, so its users need not know which mode is running. Factories appear where
 * plain constructor injection is not enough, such as a static creation function or two objects
 * that need each other.
 */
#include "root/CoreServicesInstaller.h"

#include "app/logging/AppLog.h"
#include "app/logging/FileLogService.h"
#include "app/prefs/JsonRecordStore.h"
#include "root/ApplicationScreens.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/IApiHttpClient.h"
#include "gallery/ContentGalleryCatalog.h"
#include "gallery/ContentGalleryImageCache.h"
#include "gallery/ContentGalleryImageLoader.h"
#include "scene/structures/StructureCatalog.h"
#include "telemetry/AnalyticsService.h"
#include "telemetry/NullAnalyticsService.h"
#include "telemetry/SdkAnalyticsIdentity.h"
#include "telemetry/UsageTimeTracker.h"
#include "telemetry/support/SupportReportService.h"
#include "telemetry/support/SupportService.h"
#include "ui/loading/LoadingTips.h"
#include "ui/localization/LocalizationInitializer.h"
#include "ui/localization/LocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ScreenLayoutProvider.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/theme/ThemeController.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverKeyCatalog.h"

namespace velmora {

void CoreServicesInstaller::InstallBindings() {
  // The list comes from a static function, so a factory wraps it; AsSingle makes every user look
  // names up in the same registry.
  container_.Bind<ScreenRegistry>()
      .FromMethod([](engine::Container&) { return ApplicationScreens::CreateRegistry(); })
      .AsSingle();
  container_.Bind<INavigationService>().To<NavigationService>().AsSingle();
  container_.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
  container_.Bind<IScreenLayoutProvider>().To<ScreenLayoutProvider>().AsSingle();
  container_.Bind<IScreenFactory>().To<ScreenFactory>().AsSingle();
  container_.Bind<IPanelFactory>().To<PanelFactory>().AsSingle();
  container_.Bind<IStatusPanel>().To<StatusPanelService>().AsSingle();
  // The static helpers log through the same service.
  container_.Bind<ILogService>()
      .To<FileLogService>()
      .FromMethod([](engine::Container&) {
        // This body runs when the log service is first resolved, not when it is bound, so AppLog
        // is switched to this log at that moment. Both then share one object.
        auto log = std::make_shared<FileLogService>();
        AppLog::Use(log);
        return log;
      })
      .AsSingle();
  if (withTelemetry_) {
    container_.Bind<IGalleryCatalog>().To<ContentGalleryCatalog>().AsSingle();
    container_.Bind<IGalleryImageCache>().To<ContentGalleryImageCache>().AsSingle();
    container_.Bind<IGalleryImageLoader>().To<ContentGalleryImageLoader>().AsSingle();
    // A component needs an object to live on, so the container makes one for it instead of calling
    // a plain constructor.
    container_.Bind<SupportReportService>().FromNewComponentOnNewGameObject().AsSingle();
    container_.Bind<ISupportService>().To<SupportService>().AsSingle();
    container_.Bind<UsageTimeTracker>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    // The service holds the tracker, which reports through the service: its
    // session starts when both exist.
    container_.Bind<IAnalyticsService>()
        .FromMethod([](engine::Container& c) {
          // This yields the one tracker bound above. The service takes it in its constructor and
          // the tracker gets the service afterwards through Init; constructor injection in both
          // directions would be a cycle that the container could not build.
          auto tracker = c.Resolve<UsageTimeTracker>();
          auto analytics = std::make_shared<AnalyticsService>(tracker);
          tracker->Init(analytics);
          return analytics;
        })
        .AsSingle()
        .NonLazy();
    container_.Bind<IAnalyticsIdentity>().To<SdkAnalyticsIdentity>().AsSingle();
  } else {
    // On this path the installer binds no gallery, support, tracker or identity service, so a
    // class used without telemetry must not require one of them.
    container_.Bind<IAnalyticsService>().To<NullAnalyticsService>().AsSingle();
  }
  // NonLazy has the service built by the container's CreateNonLazy call, which
  // FullApplicationScene makes after installing, rather than at the first request for a text.
  container_.Bind<ILocalizationService>().To<LocalizationService>().AsSingle().NonLazy();
  container_.Bind<ILocalizationInitializer>().To<LocalizationInitializer>().AsSingle();
  container_.Bind<ILoadingTips>().To<LoadingTips>().AsSingle();
  container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
  container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  // The scene's theme controller (the UI host carries one when the scene has none).
  container_.Bind<ThemeController>()
      .FromMethod([](engine::Container& c) { return ThemeController::FindOrCreate(c); })
      .AsSingle();
  if (withTelemetry_) {
    // The voice-over tool (full application only: it speaks to the backend).
    container_.Bind<ITextToSpeechClient>().To<TextToSpeechClient>().AsSingle();
    container_.Bind<IVoiceOverKeyCatalog>().To<VoiceOverKeyCatalog>().AsSingle();
    container_.Bind<IAssetAddressResolver>().To<KeyAddressResolver>().AsSingle();
  }
  container_.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();
}

}  // namespace velmora
