#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/IAppApi.h"
#include "engine/core/Container.h"
#include "engine/web/IOperatingSystem.h"
#include "ui/status/IStatusPanel.h"
#include "sections/IRemoteImageCache.h"
#include "sections/ISectionsConfig.h"
#include "sections/IStoriesVersionStore.h"
#include "sections/StoriesView.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora::sections {

// The stories screen's presenter: builds one slide per enabled story with a
// usable language variant (the user's language first, else the other one),
// in configuration order, shows them from the start index (an int or a
// numeric text argument), marks every shown story seen and reports it, runs
// slide actions (a link from the configuration's action table, or a screen
// by name) and leaves the screen on close or past the last slide. Without a
// slide, or when building them fails, every story is marked seen and the
// screen is left at once. Links open only when they are http or https.
class StoriesPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view OpenOperation = "ShowRemoteCards";
  struct Events {
    static constexpr std::string_view Shown = "story_shown";
    static constexpr std::string_view Completed = "stories_completed";
    static constexpr std::string_view Closed = "stories_closed";
    // The same name as the banner's followed link.
    static constexpr std::string_view ActionClick = "action_click";
  };
  struct Texts {
    static constexpr std::string_view ButtonKey = "stories.button";
    static constexpr std::string_view ButtonFallback = "Open";
    static constexpr std::string_view SubtitlePrefix = "Velmora ";
    static constexpr std::string_view PlaceholderPrefix = "story-style--";
    static constexpr std::string_view DefaultPlaceholder = "story-style--default";
  };
  struct Actions {
    static constexpr std::string_view LinkKind = "link";
    static constexpr std::string_view RouteKind = "route";
    // Handled without the configuration: opens the built-in address.
    static constexpr std::string_view BuiltInKey = "website";
    static constexpr std::string_view BuiltInUrl = "https://velmora.example/";
  };
  // The platform field of a story report.
  static constexpr std::string_view ReportPlatform = "desktop";

  struct SlideSource {
    StoryEntry story;
    int position = 0;
  };

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<StoriesView>>,
                              engine::InjectOptional<engine::IOperatingSystem>, engine::InjectOptional<IAnalyticsService>,
                              engine::InjectOptional<IStoriesVersionStore>, ISectionsConfig,
                              engine::InjectOptional<IAppApi>, IRemoteImageCache, ILocalizationService,
                              engine::InjectOptional<ScreenRegistry>, ILogService, engine::InjectOptional<IStatusPanel>>;
  StoriesPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<StoriesView> view,
                   std::shared_ptr<engine::IOperatingSystem> urlOpener, std::shared_ptr<IAnalyticsService> analytics,
                   std::shared_ptr<IStoriesVersionStore> auth, std::shared_ptr<ISectionsConfig> config,
                   std::shared_ptr<IAppApi> appApi, std::shared_ptr<IRemoteImageCache> images,
                   std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ScreenRegistry> registry,
                   std::shared_ptr<ILogService> log, std::shared_ptr<IStatusPanel> status);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OnNext();
  void OnPrevious();
  void OnClose();
  void OnAction(const std::string& actionKey);

  int CurrentIndex() const { return currentIndex_; }
  const std::vector<SlideSource>& Sources() const { return sources_; }
  // The task of the last opening (completed once its slides are shown).
  const std::optional<engine::Task<void>>& Opening() const { return opening_; }

  static std::string PlaceholderClassFor(std::string_view styleKey);

 protected:
  void OnDispose() override;

 private:
  struct BuiltSlide {
    StorySlide slide;
    StoryEntry story;
    int position = 0;
  };

  engine::Task<void> ShowStoriesAsync(engine::CancellationToken token);
  engine::Task<std::vector<std::optional<StorySlide>>> BuildSlidesAsync(std::string language,
                                                                        engine::CancellationToken token);
  engine::Task<std::optional<BuiltSlide>> BuildSlideAsync(StoryEntry entry, int position, std::string language,
                                                          engine::CancellationToken token);
  engine::Task<TexturePtr> LoadSlideImageAsync(std::string storyKey, std::string address,
                                               engine::CancellationToken token);
  bool HandleConfiguredAction(const std::string& actionKey);
  void OpenLink(const std::string& address, const std::string& actionKey);
  std::shared_ptr<const ScreenRegistration> ResolveRouteScreen(std::string_view name) const;
  void MarkCurrentSeenAndReport();
  void ReportAllStories(std::string_view eventName);
  void ReportStoryEvent(const StoryEntry& story, int position, std::string_view eventName);
  void RecordStoriesVersion();
  void LeaveStories();
  void MarkAllConfiguredSeen();
  void CancelBuild();

  std::shared_ptr<StoriesView> view_;
  std::shared_ptr<engine::IOperatingSystem> urlOpener_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<IStoriesVersionStore> auth_;
  std::shared_ptr<ISectionsConfig> config_;
  std::shared_ptr<IAppApi> appApi_;
  std::shared_ptr<IRemoteImageCache> images_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::vector<SlideSource> sources_;
  int currentIndex_ = 0;
  StoriesConfig stories_;
  std::unique_ptr<engine::CancellationTokenSource> cancellation_;
  std::optional<engine::Task<void>> opening_;
  std::vector<engine::EventToken> viewTokens_;
  engine::EventToken languageToken_;
};

}  // namespace velmora::sections
