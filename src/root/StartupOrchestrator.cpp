/*
 * Prepares the application in RunStepsAsync and opens the resulting screens in
 * OpenFirstScreensAsync. The first leaves the route decision, the stories choice and the banner in
 * members that the second reads, so it has to finish first. Catalogue updates, the catalogue load,
 * the analytics user and the package downloads are started along the way and kept as tasks,
 * without holding up the start. The package downloads have a cancellation source of their own,
 * which the static pause and resume reach through gInstance; the catalogue load and the banner
 * delay hang on the lifetime token.
 */
#include "root/StartupOrchestrator.h"

#include <any>
#include <array>
#include <exception>

#include "app/prefs/ContentSelectionPrefs.h"
#include "app/settings/SettingsRecord.h"
#include "app/structure/ModuleOrder.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/scene/content/ContentSystem.h"
#include "sections/AnnouncementsFlag.h"
#include "sections/StorySeenFlags.h"
#include "root/StartupRouteDecider.h"

namespace velmora {

namespace {

// The one orchestrator the pause and resume of the scene loader reach.
StartupOrchestrator* gInstance = nullptr;

// Joins a module id and a language to a package key, so module "m1" gives "m1_en" and "m1_ru".
constexpr std::string_view kKeySeparator = "_";
constexpr std::array<std::string_view, 2> kLanguages = {"en", "ru"};

// The pointer must hold an exception, since rethrowing a null one is undefined behaviour.
// Exceptions outside the std::exception family get a fixed text.
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

// The analytics step is given the member log_ because the parameter has already been moved from.
// This relies on log_ being declared before analyticsUser_, as members are initialised in
// declaration order. The newest orchestrator takes over gInstance.
StartupOrchestrator::StartupOrchestrator(
    std::shared_ptr<ILogService> log, std::shared_ptr<INavigationService> navigation,
    std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILocalizationInitializer> localization,
    std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<IBannerApi> banners,
    std::shared_ptr<IStartRouteDecider> decider, std::shared_ptr<learning::IContentCatalog> catalog,
    std::shared_ptr<IAppConfigService> config, std::shared_ptr<sections::IStoryImagePrefetcher> prefetcher,
    std::shared_ptr<sections::ISectionsConfig> sections, std::shared_ptr<IServerChoice> servers,
    std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<IAuthService> auth,
    std::shared_ptr<IAuthTokenProvider> tokens)
    : log_(std::move(log)),
      navigation_(std::move(navigation)),
      settings_(std::move(settings)),
      localization_(std::move(localization)),
      overlay_(std::move(overlay)),
      banners_(std::move(banners)),
      decider_(std::move(decider)),
      catalog_(std::move(catalog)),
      config_(std::move(config)),
      prefetcher_(std::move(prefetcher)),
      sections_(std::move(sections)),
      servers_(std::move(servers)),
      analyticsUser_(std::make_shared<AnalyticsUserStep>(log_, std::move(analytics), std::move(auth),
                                                         std::move(tokens))) {
  gInstance = this;
}

StartupOrchestrator::~StartupOrchestrator() {
  // Cleared just for its own instance: if A and then B were built, destroying A leaves B reachable
  // for pause and resume.
  if (gInstance == this) gInstance = nullptr;
  lifetime_.Cancel();
  CancelBackgroundDownloads();
}

// Asks the running work to stop but does not wait for it.
void StartupOrchestrator::Shutdown() {
  lifetime_.Cancel();
  CancelBackgroundDownloads();
}

engine::Task<bool> StartupOrchestrator::RunStartupAsync() { return RunStepsAsync(true); }

engine::Task<bool> StartupOrchestrator::RunOfflineStartupAsync() { return RunStepsAsync(false); }

// The order carries data: the settings are loaded before the config request and the theme read
// them, and the config before the theme and the update banner use it. An exception in a step
// becomes an error log, a released overlay and the result false. On success the overlay is left
// for OpenFirstScreensAsync.
engine::Task<bool> StartupOrchestrator::RunStepsAsync(bool online) {
  auto self = engine::KeepAlive(this);
  std::exception_ptr failure;
  try {
    co_await engine::ContentSystem::InitializeAsync().Task();
    engine::ContentSystem::SetMaxConcurrentWebRequests(kMaxConcurrentWebRequests);
    log_->Info(online ? "Start-up begins" : "Offline start-up begins");
    co_await settings_->LoadSettingsAsync();
    // Once per process, however many starts it takes.
    if (!analyticsUserTask_) analyticsUserTask_ = analyticsUser_->RunAsync(online);
    co_await localization_->InitializeLocalizationAsync();
    // Not awaited, so a slow check does not delay the first screen.
    updateCheckTask_ = CheckCatalogUpdatesAsync();
    if (online) RestartBackgroundDownloads();
    // Runs on an offline start too, which makes do without the remote fetch below.
    config_->LoadConfig();
    if (online) {
      ConfigRequest request;
      request.LanguageCode = settings_->GetLanguageCode();
      co_await config_->FetchRemoteConfigAsync(std::move(request));
    }
    co_await ApplyStartupThemeAsync();
    catalogTask_ = LoadContentCatalogInBackground();
    decision_ = co_await decider_->DecideAsync(online);
    // Stories open first only on a start against the backend, which fetches
    // their pictures; it is set on every start, so that an offline start
    // does not keep the choice of an earlier one.
    bool announcementsFirst = ShouldShowAnnouncementsAtStart();
    storiesFirst_ = online && decision_.StoriesDue && !decision_.HoldStories && !announcementsFirst;
    int route = decision_.Route;
    // Drops the banner of an earlier start, which an offline start would otherwise still show.
    banner_.reset();
    // The stories prefetch and the banner belong to the start against the
    // backend only.
    if (online) {
      // Pictures are also fetched when the stories do not open first but the route is 0, 1 or 2
      // (sign-in, registration, onboarding). With route 3 they are fetched just when the stories
      // open first. Announcements, the switch or a lack of unseen stories rule it out.
      bool prefetchWanted = !announcementsFirst && prefetcher_ && config_->IsEnabled(kStoriesSwitchKey, true) &&
                            sections::StorySeenFlags::HasUnseenStory(sections_->GetStoriesConfig().Entries) &&
                            (storiesFirst_ || route == 0 || route == 1 || route == 2);
      if (prefetchWanted) {
        prefetchTask_ = prefetcher_->PrefetchAsync(sections_->GetStoriesConfig(), StoriesLanguage(), {});
        // The start waits for the pictures if the stories open first; otherwise the fetch carries
        // on in the background.
        if (storiesFirst_) co_await prefetchTask_;
      }
      banner_ = BuildUpdateBanner();
      // The server is asked only if no update is due, so an update banner takes precedence over a
      // fetched one.
      if (!banner_ && decision_.FetchBanner && banners_) banner_ = co_await banners_->FetchBannerAsync();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log_->Error("The start-up failed: " + Describe(failure));
    overlay_->Release();
    co_return false;
  }
  co_return true;
}

// A theme the user chose is left alone. Otherwise the config's default is compared with the
// current theme, both normalised, and a save happens only when they differ.
engine::Task<void> StartupOrchestrator::ApplyStartupThemeAsync() {
  if (!settings_->HasUserChosenTheme()) {
    int theme = NormalizeTheme(config_->DefaultTheme(kDefaultTheme));
    if (theme != NormalizeTheme(settings_->GetTheme())) {
      settings_->SetTheme(theme);
      co_await settings_->SaveSettingsAsync();
    }
  }
  log_->Info("Start theme " + std::to_string(settings_->GetTheme()));
}

engine::Task<void> StartupOrchestrator::CheckCatalogUpdatesAsync() {
  auto self = engine::KeepAlive(this);
  try {
    auto check = engine::ContentSystem::CheckForCatalogUpdates();
    co_await check.Task();
    // This copies the list, so the ids outlive the release of the handle.
    auto ids = check.Result();
    check.Release();
    std::size_t updated = 0;
    // With no ids the update call is skipped and the log reports 0 found, 0 applied.
    if (!ids.empty()) {
      auto update = engine::ContentSystem::UpdateCatalogs(ids);
      co_await update.Task();
      updated = update.Result().size();
      update.Release();
    }
    log_->Info("Content catalogue updates: " + std::to_string(ids.size()) + " found, " + std::to_string(updated) +
               " applied");
  } catch (const std::exception& e) {
    log_->Warning(std::string("The content catalogue update check failed: ") + e.what());
  }
}

engine::Task<void> StartupOrchestrator::LoadContentCatalogInBackground() {
  auto self = engine::KeepAlive(this);
  // The catalogue is optional; without one this task ends at once.
  if (!catalog_) co_return;
  try {
    co_await catalog_->LoadCatalogAsync(lifetime_.Token());
  } catch (const std::exception& e) {
    log_->Warning(std::string("The catalogue's background load ended: ") + e.what());
  }
}

// Groups the keys by module, in module order: modules a and b give a_en, a_ru, b_en, b_ru.
std::vector<std::string> StartupOrchestrator::BackgroundDownloadKeys() {
  std::vector<std::string> keys;
  for (const auto& module : ModuleOrder::Ids()) {
    for (auto language : kLanguages) keys.push_back(module + std::string(kKeySeparator) + std::string(language));
  }
  return keys;
}

void StartupOrchestrator::CancelBackgroundDownloads() {
  if (downloads_) {
    downloads_->Cancel();
    // With the source gone, a second cancel does nothing.
    downloads_.reset();
  }
}

// The old run is cancelled first, so that it stops before its next key while the new run begins at
// the first one. A package the old run is already fetching is still awaited there.
void StartupOrchestrator::RestartBackgroundDownloads() {
  CancelBackgroundDownloads();
  downloads_.emplace();
  downloadTask_ = DownloadContentInBackgroundAsync(downloads_->Token());
}

// The token is tested between keys and again before a download, but not during one, so a pause
// takes effect once the current package ends. A failing key is logged and the loop moves on.
engine::Task<void> StartupOrchestrator::DownloadContentInBackgroundAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto keys = BackgroundDownloadKeys();
  std::size_t done = 0;
  for (const auto& key : keys) {
    if (token.IsCancellationRequested()) {
      log_->Info("Background downloads paused after " + std::to_string(done) + " of " + std::to_string(keys.size()) +
                 " keys");
      co_return;
    }
    try {
      // Keys the catalogues do not list are skipped quietly.
      auto locations = engine::ContentSystem::LoadResourceLocationsAsync(key);
      co_await locations.Task();
      bool listed = !locations.Result().empty();
      locations.Release();
      // Tested again because a pause may have come while the lookup was awaited.
      if (listed && !token.IsCancellationRequested()) {
        auto download = engine::ContentSystem::DownloadDependenciesAsync(key);
        co_await download.Task();
        if (download.Status() != engine::AsyncOperationStatus::Succeeded) {
          log_->Warning("Background download of " + key + " failed: " + Describe(download.OperationException()));
        }
        download.Release();
      }
    } catch (const std::exception& e) {
      log_->Warning("Background download of " + key + " failed: " + e.what());
    }
    // Counts keys passed, including skipped and failed ones. A pause seen before the fifth key
    // logs 4.
    ++done;
  }
}

// Does nothing when no orchestrator exists, so callers need not check.
void StartupOrchestrator::PauseBackgroundDownloads() {
  if (!gInstance) return;
  gInstance->CancelBackgroundDownloads();
  gInstance->log_->Info("Background downloads paused");
}

// No position is kept: the new run walks the whole key list from the start.
void StartupOrchestrator::ResumeBackgroundDownloads() {
  if (!gInstance) return;
  gInstance->RestartBackgroundDownloads();
}

// An empty result means no update is due, which lets the caller ask the banner service instead.
std::optional<BannerResponse> StartupOrchestrator::BuildUpdateBanner() const {
  const std::string version = engine::Application::Version();
  auto update = config_->CheckUpdate(version);
  if (!update.UpdateDue) return std::nullopt;
  BannerResponse banner;
  banner.Id = std::string(kUpdateBannerId);
  banner.Title = std::move(update.Title);
  banner.Text = std::move(update.Text);
  banner.AppVersion = version;
  // A mandatory update opens first and cannot be closed.
  banner.ShowFirst = update.Mandatory;
  banner.Closable = !update.Mandatory;
  // Read before the next line moves the link away.
  banner.HasAction = !update.Link.empty();
  banner.ActionUrl = std::move(update.Link);
  log_->Info(std::string(update.Mandatory ? "A mandatory" : "An") + " update is announced at start");
  return banner;
}

// Evaluated once while the start is prepared and again when the screens open, so the second call
// goes by the flags as they stand then.
bool StartupOrchestrator::ShouldShowAnnouncementsAtStart() const {
  auto block = sections_->GetAnnouncementsConfig();
  return sections::AnnouncementsFlag::ShouldShowAnnouncements(&block);
}

// A language from the settings wins. If it is blank, a Russian system gives "ru" and other systems
// give "en".
std::string StartupOrchestrator::StoriesLanguage() {
  auto language = engine::text::Trim(settings_->GetLanguageCode());
  if (!language.empty()) return language;
  return engine::Application::GetSystemLanguage() == engine::SystemLanguage::Russian ? "ru" : "en";
}

// A blank saved section falls back to the first module, or to an empty id if there are no modules.
// A saved "ABC" that matches the catalogue's "abc" comes back as "abc". Without a match the saved
// id is returned as it is, which also covers a catalogue that is still loading.
std::string StartupOrchestrator::GetStartSectionId() {
  auto section = engine::text::Trim(settings_->GetLastSection());
  if (section.empty()) return ModuleOrder::Ids().empty() ? std::string() : ModuleOrder::Ids().front();
  if (catalog_) {
    for (const auto& descriptor : catalog_->Sections()) {
      if (engine::text::EqualsIgnoreCase(descriptor.Id(), section)) return descriptor.Id();
    }
  }
  return section;
}

void StartupOrchestrator::OpenStartRoute(int route) {
  switch (static_cast<StartRoute>(route)) {
    case StartRoute::SignIn:
    case StartRoute::Registration:
      // Over the home screen, which a back step (or Escape) reaches.
      navigation_->OpenByName("HomeScreenView");
      navigation_->OpenByName(StartupRouteDecider::ScreenOfRoute(static_cast<StartRoute>(route)));
      return;
    case StartRoute::EntryList:
    case StartRoute::Catalogue:
    case StartRoute::Search:
    case StartRoute::Profile: {
      auto screen = StartupRouteDecider::ScreenOfRoute(static_cast<StartRoute>(route));
      // A route without a screen name falls back to the entry list.
      navigation_->OpenByName(screen.empty() ? "EntryListView" : screen);
      return;
    }
    case StartRoute::SectionPanel:
      navigation_->OpenByName("SectionPanelView", ScreenArgs{GetStartSectionId()});
      return;
    case StartRoute::Viewer:
      navigation_->OpenByName("LoadingScreenView",
                              ScreenArgs{ContentSelectionPrefs::GetContentSelection(), std::any(), true, true, false,
                                         false, true});
      return;
    // Takes Home and Onboarding, and also numbers outside the enum, which the cast lets through.
    default:
      navigation_->OpenByName("HomeScreenView");
      return;
  }
}

// Tries the candidates in order of precedence and stops at the first that applies: a banner marked
// to show first, the announcements, then the route's screen, with the stories over it if they are
// due first. It relies on the members set by RunStepsAsync.
engine::Task<void> StartupOrchestrator::OpenFirstScreensAsync() {
  auto self = engine::KeepAlive(this);
  // Awaited in one branch below: no stories first and a route other than 0, 1 or 2.
  auto delay = engine::DelaySeconds(kBannerDelaySeconds, lifetime_.Token());
  if (banner_ && banner_->ShowFirst) {
    overlay_->Release();
    navigation_->OpenByName("BannerView", ScreenArgs{*banner_});
    co_return;
  }
  if (ShouldShowAnnouncementsAtStart()) {
    navigation_->OpenByName("AnnouncementsView", ScreenArgs{sections::AnnouncementsArgs{true}});
    co_return;
  }
  int route = decision_.Route;
  if (!storiesFirst_) {
    OpenStartRoute(route);
    // These routes drop the overlay without the delay and do not open the banner, even if there is
    // one.
    if (route == 0 || route == 1 || route == 2) {
      overlay_->Release();
      co_return;
    }
    // For example, on route 3 the home screen opens under the overlay, which goes after the delay;
    // the banner then opens on top.
    co_await delay;
    overlay_->Release();
    if (banner_) navigation_->OpenByName("BannerView", ScreenArgs{*banner_});
    co_return;
  }
  // Opened before the stories, so that they lie over the route's screen. A waiting banner is not
  // opened on this path.
  OpenStartRoute(route);
  overlay_->Release();
  navigation_->OpenByName("StoriesView");
}

// Without a server choice there is nothing to refresh. A standard exception from the selection is
// logged as a warning and does not reach the caller.
engine::Task<void> StartupOrchestrator::RefreshRemoteStateAsync() {
  auto self = engine::KeepAlive(this);
  if (!servers_) co_return;
  try {
    co_await servers_->SelectBaseUrlAsync();
  } catch (const std::exception& e) {
    log_->Warning(std::string("The remote state was not refreshed: ") + e.what());
  }
}

}  // namespace velmora
