#include "sections/StoriesPresenter.h"

#include <unordered_set>

#include "app/host/AppConstants.h"
#include "app/host/Device.h"
#include "app/logging/LogRedaction.h"
#include "app/prefs/StoriesSeenPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "engine/web/Url.h"
#include "sections/SectionsTexts.h"
#include "sections/StorySeenFlags.h"
#include "sections/CardPictureLoader.h"
#include "sections/ScreenRoutes.h"
#include "ui/links/LinkOpener.h"

namespace velmora::sections {

namespace text = engine::text;

StoriesPresenter::StoriesPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<StoriesView> view,
                                   std::shared_ptr<engine::IOperatingSystem> urlOpener,
                                   std::shared_ptr<IAnalyticsService> analytics,
                                   std::shared_ptr<IStoriesVersionStore> auth, std::shared_ptr<ISectionsConfig> config,
                                   std::shared_ptr<IAppApi> appApi, std::shared_ptr<IRemoteImageCache> images,
                                   std::shared_ptr<ILocalizationService> localization,
                                   std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<ILogService> log,
                                   std::shared_ptr<IStatusPanel> status)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      urlOpener_(std::move(urlOpener)),
      status_(std::move(status)),
      analytics_(std::move(analytics)),
      auth_(std::move(auth)),
      config_(std::move(config)),
      appApi_(std::move(appApi)),
      images_(std::move(images)),
      localization_(std::move(localization)),
      registry_(std::move(registry)) {
  viewTokens_.push_back(view_->Next.Add([this] { OnNext(); }));
  viewTokens_.push_back(view_->Previous.Add([this] { OnPrevious(); }));
  viewTokens_.push_back(view_->Close.Add([this] { OnClose(); }));
  viewTokens_.push_back(view_->Action.Add([this](const std::string& key) { OnAction(key); }));
  // Slides drawn before a language change are drawn again in the new one, on
  // the same slide.
  languageToken_ = localization_->LanguageChanged().Add([this] {
    if (view_->SlideCount() == 0 || !view_->GetGameObject() || !view_->GetGameObject()->ActiveSelf()) return;
    CancelBuild();
    cancellation_ = std::make_unique<engine::CancellationTokenSource>();
    auto token = cancellation_->Token();
    opening_ = RunSafeAsync([this, token]() { return ShowStoriesAsync(token); }, std::string(OpenOperation));
  });
}

void StoriesPresenter::CancelBuild() {
  if (!cancellation_) return;
  cancellation_->Cancel();
  cancellation_.reset();
}

void StoriesPresenter::Open(const ScreenArgs& args) {
  // The opening may leave the screen at once, which destroys it.
  auto self = engine::KeepAlive(this);
  CancelBuild();
  int start = 0;
  if (auto number = args.Get<int>(0)) {
    start = std::max(0, *number);
  } else if (auto numeric = args.Get<std::string>(0)) {
    if (auto parsed = text::TryParseInt(*numeric)) start = std::max(0, *parsed);
  }
  currentIndex_ = start;
  stories_ = config_->GetStoriesConfig();
  cancellation_ = std::make_unique<engine::CancellationTokenSource>();
  auto token = cancellation_->Token();
  opening_ = RunSafeAsync([this, token]() { return ShowStoriesAsync(token); }, std::string(OpenOperation));
}

void StoriesPresenter::Close() {
  CancelBuild();
  view_->HideScreenView();
}

void StoriesPresenter::OnDispose() {
  CancelBuild();
  view_->Next.Remove(viewTokens_[0]);
  view_->Previous.Remove(viewTokens_[1]);
  view_->Close.Remove(viewTokens_[2]);
  view_->Action.Remove(viewTokens_[3]);
  viewTokens_.clear();
  if (languageToken_) localization_->LanguageChanged().Remove(languageToken_);
  languageToken_ = {};
}

engine::Task<void> StoriesPresenter::ShowStoriesAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  const std::string language = SectionsLanguage::ResolveContentLanguage(localization_.get());
  std::vector<std::optional<StorySlide>> slides;
  try {
    slides = co_await BuildSlidesAsync(language, token);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& error) {
    // Nothing is on screen yet: leave instead of staying as an invisible
    // screen on top. The stories stay unseen, so they come back.
    Log().Error(std::string("The stories could not be built: ") + error.what());
    if (!token.IsCancellationRequested()) LeaveStories();
    co_return;
  }
  if (token.IsCancellationRequested()) co_return;
  view_->SetSlides(slides);
  if (view_->SlideCount() > 0) {
    currentIndex_ = std::min(currentIndex_, view_->SlideCount() - 1);
    view_->ShowScreenView();
    view_->ShowSlide(currentIndex_);
    MarkCurrentSeenAndReport();
    co_return;
  }
  MarkAllConfiguredSeen();
  RecordStoriesVersion();
  LeaveStories();
}

engine::Task<std::vector<std::optional<StorySlide>>> StoriesPresenter::BuildSlidesAsync(
    std::string language, engine::CancellationToken token) {
  sources_.clear();
  std::vector<std::optional<StorySlide>> result;
  std::vector<engine::Task<std::optional<BuiltSlide>>> builds;
  for (std::size_t i = 0; i < stories_.Entries.size(); ++i) {
    const auto& entry = stories_.Entries[i];
    if (!entry.Enabled) continue;
    builds.push_back(BuildSlideAsync(entry, static_cast<int>(i), language, token));
  }
  auto built = co_await engine::WhenAll(std::move(builds));
  for (auto& slide : built) {
    if (!slide) continue;
    result.emplace_back(std::move(slide->slide));
    sources_.push_back({std::move(slide->story), slide->position});
  }
  co_return result;
}

std::string StoriesPresenter::PlaceholderClassFor(std::string_view styleKey) {
  if (text::IsBlank(styleKey)) return std::string(Texts::DefaultPlaceholder);
  std::string key = text::Trim(styleKey);
  if (text::StartsWith(key, Texts::PlaceholderPrefix)) return key;
  return std::string(Texts::PlaceholderPrefix) + key;
}

engine::Task<std::optional<StoriesPresenter::BuiltSlide>> StoriesPresenter::BuildSlideAsync(
    StoryEntry entry, int position, std::string language, engine::CancellationToken token) {
  const bool russian = SectionsLanguage::IsRussianCode(language);
  const StoryTexts* variant = russian ? &entry.Russian : &entry.English;
  if (!variant->IsUsable()) variant = russian ? &entry.English : &entry.Russian;
  if (!variant->IsUsable()) co_return std::nullopt;
  StorySlide slide;
  std::string address = text::Trim(variant->ImageUrl);
  if (address.empty()) address = text::Trim(entry.ImageUrl);
  if (address.empty()) {
    slide.PlaceholderClass = PlaceholderClassFor(entry.StyleKey);
  } else {
    slide.Picture = co_await LoadSlideImageAsync(StorySeenFlags::StoryKeyPart(&entry, position), address, token);
  }
  slide.Action = text::Trim(entry.Action);
  slide.ButtonText = text::Trim(variant->ButtonText);
  if (!slide.Action.empty() && slide.ButtonText.empty()) {
    slide.ButtonText = SectionsTexts(localization_).LocalizeOr(Texts::ButtonKey, Texts::ButtonFallback);
  }
  slide.Subtitle = text::IsBlank(variant->Subtitle) ? std::string(Texts::SubtitlePrefix) + engine::Application::Version()
                                                    : variant->Subtitle;
  slide.AlternateLayout = text::EqualsIgnoreCase(entry.Kind, RemoteCardDefaults::AlternateKind);
  slide.CanSkip = entry.Skippable || slide.Action.empty();
  slide.Title = variant->Title;
  slide.Body = variant->Body;
  co_return BuiltSlide{std::move(slide), std::move(entry), position};
}

engine::Task<TexturePtr> StoriesPresenter::LoadSlideImageAsync(std::string storyKey, std::string address,
                                                              engine::CancellationToken token) {
  if (!CardPictureLoader::IsAllowedAddress(address)) {
    co_return co_await CardPictureLoader::LoadAsync(images_, LogPtr(), "story", storyKey, address, token);
  }
  if (auto cached = images_->TryGetCached(address)) {
    Log().Info("The story picture from the cache: " + storyKey + " " + LogRedaction::AddressForLog(address));
    co_return cached;
  }
  co_return co_await CardPictureLoader::LoadAsync(images_, LogPtr(), "story", storyKey, address, token);
}

void StoriesPresenter::OnNext() {
  // Leaving destroys this screen; finish the handler on a live presenter.
  auto self = engine::KeepAlive(this);
  currentIndex_ += 1;
  if (currentIndex_ < view_->SlideCount()) {
    view_->ShowSlide(currentIndex_);
    MarkCurrentSeenAndReport();
    return;
  }
  ReportAllStories(Events::Completed);
  RecordStoriesVersion();
  LeaveStories();
  if (analytics_) analytics_->ReportStoriesCompleted();
}

void StoriesPresenter::OnPrevious() {
  if (currentIndex_ > 0) {
    currentIndex_ -= 1;
    view_->ShowSlide(currentIndex_);
    MarkCurrentSeenAndReport();
    return;
  }
  view_->ShowSlide(0);
}

void StoriesPresenter::OnClose() {
  // Leaving destroys this screen; finish the handler on a live presenter.
  auto self = engine::KeepAlive(this);
  ReportAllStories(Events::Closed);
  for (const auto& source : sources_) StorySeenFlags::MarkStorySeen(&source.story, source.position);
  RecordStoriesVersion();
  LeaveStories();
}

void StoriesPresenter::OnAction(const std::string& actionKey) {
  // Leaving destroys this screen; finish the handler on a live presenter.
  auto self = engine::KeepAlive(this);
  if (actionKey.empty()) return;
  if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(sources_.size())) {
    const auto& source = sources_[static_cast<std::size_t>(currentIndex_)];
    ReportStoryEvent(source.story, source.position, Events::ActionClick);
  }
  if (HandleConfiguredAction(actionKey)) return;
  if (actionKey == Actions::BuiltInKey) {
    OpenLink(std::string(Actions::BuiltInUrl), actionKey);
    return;
  }
  Log().Warning("Unknown story action: " + actionKey);
}

bool StoriesPresenter::HandleConfiguredAction(const std::string& actionKey) {
  auto action = config_->TryGetAction(actionKey);
  if (!action) return false;
  if (text::EqualsIgnoreCase(action->Kind, Actions::LinkKind)) {
    std::string address = !text::IsBlank(action->Url) ? action->Url : config_->GetString(action->LinkKey, "");
    if (text::IsBlank(address)) {
      Log().Warning("A story link action without an address: " + actionKey);
    } else {
      OpenLink(text::Trim(address), actionKey);
    }
    return true;
  }
  if (text::EqualsIgnoreCase(action->Kind, Actions::RouteKind)) {
    const std::string route = text::Trim(action->Route);
    if (route.empty()) {
      Log().Warning("A story route action without a route: " + actionKey);
      return true;
    }
    auto registration = ResolveRouteScreen(route);
    if (!registration) {
      Log().Warning("No screen for the story route: " + route);
      return true;
    }
    if (analytics_) analytics_->ReportPromoActionTaken();
    RecordStoriesVersion();
    LeaveStories();
    Navigation().OpenByName(registration->Name());
    return true;
  }
  Log().Warning("Unknown story action kind: " + action->Kind);
  return true;
}

void StoriesPresenter::OpenLink(const std::string& address, const std::string& actionKey) {
  if (!engine::url::IsHttpUrl(address)) {
    Log().Warning("A story link that is not a web address is not opened: " + actionKey);
    return;
  }
  if (analytics_) analytics_->ReportPromoActionTaken();
  if (urlOpener_) std::make_shared<LinkOpener>(urlOpener_, status_, localization_, LogPtr())->OpenLinkAsync(address, ShownToken()).Forget();
  // A slide that only its link could leave is free once the link was opened.
  if (!view_->CanSkip()) view_->MakeCurrentSkippable();
}

std::shared_ptr<const ScreenRegistration> StoriesPresenter::ResolveRouteScreen(std::string_view name) const {
  if (!registry_) return nullptr;
  for (const auto& entry : registry_->Entries()) {
    if (!RegistrationHasFlag(*entry, ScreenFlags::Pair) || !entry->ViewType()) continue;
    if (text::EqualsIgnoreCase(entry->Name(), name) || text::EqualsIgnoreCase(entry->ViewTypeName(), name)) return entry;
  }
  return nullptr;
}

void StoriesPresenter::MarkCurrentSeenAndReport() {
  if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(sources_.size())) return;
  const auto& source = sources_[static_cast<std::size_t>(currentIndex_)];
  StorySeenFlags::MarkStorySeen(&source.story, source.position);
  ReportStoryEvent(source.story, source.position, Events::Shown);
}

void StoriesPresenter::ReportAllStories(std::string_view eventName) {
  std::unordered_set<std::string, text::IgnoreCaseHash, text::IgnoreCaseEqual> reported;
  for (const auto& source : sources_) {
    const std::string pair = StorySeenFlags::StoryKeyPart(&source.story, source.position) + "#" +
                             std::to_string(StorySeenFlags::StoryVersion(&source.story));
    if (!reported.insert(pair).second) continue;
    ReportStoryEvent(source.story, source.position, eventName);
  }
}

void StoriesPresenter::ReportStoryEvent(const StoryEntry& story, int position, std::string_view eventName) {
  const std::string key = StorySeenFlags::StoryKeyPart(&story, position);
  if (text::IsBlank(key) || !appApi_) return;
  auto message = std::make_shared<AppMessage>();
  message->Subject = key;
  message->Version = StorySeenFlags::StoryVersion(&story);
  message->DeviceId = device::GetDeviceId();
  message->Platform = std::string(ReportPlatform);
  message->AppVersion = engine::Application::Version();
  message->Event = std::string(eventName);
  auto api = appApi_;
  auto log = LogPtr();
  auto send = [](std::shared_ptr<IAppApi> api, std::shared_ptr<AppMessage> message,
                 std::shared_ptr<ILogService> log) -> engine::Task<void> {
    try {
      auto result = co_await api->SendMessageAsync(message);
      if (!result.IsSuccess()) {
        log->Warning("The story report was refused: " + message->Event + " / " + message->Subject + " / " +
                     result.Error());
      }
    } catch (const std::exception& error) {
      log->Warning(std::string("The story report failed: ") + error.what());
    }
  };
  send(api, std::move(message), std::move(log)).Forget();
}

void StoriesPresenter::RecordStoriesVersion() {
  const double version = AppConstants::GetAppVersionNumber();
  if (auth_) auth_->SaveStoriesVersionAsync(AppConstants::GetAppVersionNumberCached()).Forget();
  StoriesSeenPrefs::SaveStoriesSeenVersion(version);
  Log().Log("Stories seen at version " + text::ToInvariantString(version), LevelWords::Info);
}

void StoriesPresenter::MarkAllConfiguredSeen() {
  for (std::size_t i = 0; i < stories_.Entries.size(); ++i) {
    StorySeenFlags::MarkStorySeen(&stories_.Entries[i], static_cast<int>(i));
  }
}

void StoriesPresenter::LeaveStories() {
  auto navigation = NavigationPtr();
  if (!navigation) return;
  // The stories end themselves: whatever panel is up, they go.
  if (LeaveScreen()) return;
  Log().Warning("Nothing to go back to from the stories; opening the home screen");
  navigation->OpenByName(ScreenRoutes::Home);
}

}  // namespace velmora::sections
