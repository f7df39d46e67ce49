#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/IAuthService.h"
#include "app/analytics/IAnalyticsService.h"
#include "app/config/IAppConfigService.h"
#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IBannerApi.h"
#include "backend/IServerChoice.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "learning/IContentCatalog.h"
#include "root/AnalyticsUserStep.h"
#include "root/IStartRouteDecider.h"
#include "sections/ISectionsConfig.h"
#include "sections/IStoryImagePrefetcher.h"
#include "ui/localization/ILocalizationInitializer.h"
#include "ui/navigation/INavigationService.h"
#include "ui/overlay/ILoadingOverlay.h"

namespace velmora {

// The ordered start-up of the full application and its first screens.
// RunStartupAsync is the start against the backend: the content system, the
// settings, the language, the catalogue update check and the background
// package downloads (not awaited), the local then the remote configuration,
// the start theme, the catalogue's remote load (not awaited), the start
// route, the stories prefetch and the banner (an update the configuration
// announces, else the banner service's). Once the settings are loaded it
// also starts, without waiting, the analytics user step: the signed-in user's
// record (read afresh when the start has a backend) names the analytics user,
// or none does, and the usage tracker then counts the session as begun.
// RunOfflineStartupAsync runs the local steps only: no background downloads,
// remote configuration, stories prefetch or banner. Either stores the decision
// OpenFirstScreensAsync opens:
// the banner, the announcements, the stories over the route's screen, or the
// route's screen alone followed after 3 s by the banner. A failing step is
// logged, releases one overlay hold and ends the start-up with false.
//
// The one instance is reachable process-wide for the scene loader, which
// pauses the background downloads during a model load and resumes them
// (from the first key) afterwards.
class StartupOrchestrator : public std::enable_shared_from_this<StartupOrchestrator> {
 public:
  static constexpr int kMaxConcurrentWebRequests = 64;
  static constexpr double kBannerDelaySeconds = 3.0;
  static constexpr int kDefaultTheme = 3;
  static constexpr std::string_view kStoriesSwitchKey = "stories";
  static constexpr std::string_view kUpdateBannerId = "update";

  using Deps = engine::Inject<ILogService, INavigationService, ISettingsService, ILocalizationInitializer,
                              ILoadingOverlay, engine::InjectOptional<IBannerApi>, IStartRouteDecider,
                              engine::InjectOptional<learning::IContentCatalog>, IAppConfigService,
                              engine::InjectOptional<sections::IStoryImagePrefetcher>, sections::ISectionsConfig,
                              engine::InjectOptional<IServerChoice>, engine::InjectOptional<IAnalyticsService>,
                              engine::InjectOptional<IAuthService>, engine::InjectOptional<IAuthTokenProvider>>;
  StartupOrchestrator(std::shared_ptr<ILogService> log, std::shared_ptr<INavigationService> navigation,
                      std::shared_ptr<ISettingsService> settings,
                      std::shared_ptr<ILocalizationInitializer> localization,
                      std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<IBannerApi> banners,
                      std::shared_ptr<IStartRouteDecider> decider, std::shared_ptr<learning::IContentCatalog> catalog,
                      std::shared_ptr<IAppConfigService> config,
                      std::shared_ptr<sections::IStoryImagePrefetcher> prefetcher,
                      std::shared_ptr<sections::ISectionsConfig> sections, std::shared_ptr<IServerChoice> servers,
                      std::shared_ptr<IAnalyticsService> analytics = nullptr, std::shared_ptr<IAuthService> auth = nullptr,
                      std::shared_ptr<IAuthTokenProvider> tokens = nullptr);
  virtual ~StartupOrchestrator();

  // Virtual so that the launcher can be driven through scripted start-ups.
  virtual engine::Task<bool> RunStartupAsync();
  virtual engine::Task<bool> RunOfflineStartupAsync();
  virtual engine::Task<void> OpenFirstScreensAsync();
  virtual engine::Task<void> RefreshRemoteStateAsync();

  // Cancels the work still running in the background (the scene ends).
  void Shutdown();

  static void PauseBackgroundDownloads();
  static void ResumeBackgroundDownloads();

  // The content package keys the background download walks, in order.
  static std::vector<std::string> BackgroundDownloadKeys();

  const StartRouteDecision& Decision() const { return decision_; }
  bool StoriesFirst() const { return storiesFirst_; }
  const std::optional<BannerResponse>& Banner() const { return banner_; }
  // The running background download (invalid before the first start).
  engine::Task<void> BackgroundDownloadTask() const { return downloadTask_; }
  // The catalogue's background load (invalid before a start).
  engine::Task<void> CatalogLoadTask() const { return catalogTask_; }
  // The analytics user step (invalid before a start; it runs once).
  engine::Task<void> AnalyticsUserTask() const { return analyticsUserTask_; }

 private:
  engine::Task<bool> RunStepsAsync(bool online);
  engine::Task<void> ApplyStartupThemeAsync();
  engine::Task<void> CheckCatalogUpdatesAsync();
  engine::Task<void> LoadContentCatalogInBackground();
  engine::Task<void> DownloadContentInBackgroundAsync(engine::CancellationToken token);
  void RestartBackgroundDownloads();
  void CancelBackgroundDownloads();
  bool ShouldShowAnnouncementsAtStart() const;
  // The banner of an update the configuration says is due for this
  // version (shown first and not closable when the update is mandatory),
  // or none.
  std::optional<BannerResponse> BuildUpdateBanner() const;
  std::string StoriesLanguage();
  void OpenStartRoute(int route);
  std::string GetStartSectionId();

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationInitializer> localization_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<IBannerApi> banners_;
  std::shared_ptr<IStartRouteDecider> decider_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::shared_ptr<IAppConfigService> config_;
  std::shared_ptr<sections::IStoryImagePrefetcher> prefetcher_;
  std::shared_ptr<sections::ISectionsConfig> sections_;
  std::shared_ptr<IServerChoice> servers_;
  std::shared_ptr<AnalyticsUserStep> analyticsUser_;

  StartRouteDecision decision_;
  bool storiesFirst_ = false;
  std::optional<BannerResponse> banner_;
  std::optional<engine::CancellationTokenSource> downloads_;
  engine::Task<void> downloadTask_;
  engine::Task<void> catalogTask_;
  engine::Task<void> analyticsUserTask_;
  engine::Task<void> updateCheckTask_;
  engine::Task<void> prefetchTask_;
  engine::Task<void> bannerFollowUp_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace velmora
