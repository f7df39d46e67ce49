#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "sections/AnnouncementsFlag.h"
#include "sections/AnnouncementsView.h"
#include "sections/IRemoteImageCache.h"
#include "sections/ISectionsConfig.h"
#include "sections/IStoryImagePrefetcher.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora::sections {

// The announcements screen's presenter: shows the configuration's
// announcements once per installation, before the registration screen. The
// first card's picture is fetched before anything shows, the others after;
// once the cards are up the story pictures are prefetched in the background.
// Every exit of its own (next past the last card, close, nothing to show)
// sets the hidden flag, clears the history and opens the registration screen.
//
// A caller that holds the start-up loading overlay passes AnnouncementsArgs
// with ReleaseOverlay: the presenter releases that hold exactly once, when the
// first card is on screen, or on whatever ends the screen first (its own
// exits, a failure, Close, Dispose). A later Open does not drop a hold still
// owed.
class AnnouncementsPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view OpenOperation = "ShowRemoteCards";
  static constexpr std::string_view PrefetchOperation = "PrefetchStories";
  static constexpr std::string_view RemainingOperation = "LoadRemainingCards";
  struct Texts {
    static constexpr std::string_view PreviousKey = "announcements.previous";
    static constexpr std::string_view NextKey = "announcements.next";
    static constexpr std::string_view PlaceholderPrefix = "announcement-style--";
    static constexpr std::string_view DefaultPlaceholder = "announcement-style--default";
  };

  struct Item {
    std::string Id;
    std::string Title;
    std::string Text;
    std::string ImageUrl;
    std::string PlaceholderClass;
    bool AlternateLayout = false;

    AnnouncementCard ToCard(TexturePtr picture) const;
  };

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<AnnouncementsView>>,
                              ISectionsConfig, IRemoteImageCache, engine::InjectOptional<IStoryImagePrefetcher>,
                              ILocalizationService, engine::InjectOptional<ILoadingOverlay>,
                              engine::InjectOptional<ScreenRegistry>, ILogService>;
  AnnouncementsPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<AnnouncementsView> view,
                         std::shared_ptr<ISectionsConfig> config, std::shared_ptr<IRemoteImageCache> images,
                         std::shared_ptr<IStoryImagePrefetcher> prefetcher,
                         std::shared_ptr<ILocalizationService> localization,
                         std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ScreenRegistry> registry,
                         std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OnNext();
  void OnPrevious();
  void OnClose();

  bool OverlayHeld() const { return overlayHeld_; }
  int CurrentIndex() const { return currentIndex_; }

  static std::vector<Item> BuildAnnouncementItems(const AnnouncementsConfig& block, std::string_view language);

 protected:
  void OnDispose() override;

 private:
  // Builds the cards in the current language and shows the page (the first
  // at an opening, the same page again after a language change).
  engine::Task<void> ShowAnnouncementsAsync(engine::CancellationToken token, int page = 0);
  void OnLanguageChanged();
  engine::Task<AnnouncementCard> BuildCardAsync(Item item, engine::CancellationToken token);
  engine::Task<void> LoadRemainingCardsAsync(std::vector<Item> items, engine::CancellationToken token);
  engine::Task<void> LoadCardImageAsync(int index, Item item, engine::CancellationToken token);
  engine::Task<void> PrefetchStoriesAsync(std::string language);
  void HideAnnouncementsAndLeave();
  void ReleaseOverlay();
  void CancelLoad();

  std::shared_ptr<AnnouncementsView> view_;
  std::shared_ptr<ISectionsConfig> config_;
  std::shared_ptr<IRemoteImageCache> images_;
  std::shared_ptr<IStoryImagePrefetcher> prefetcher_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::unique_ptr<engine::CancellationTokenSource> cancellation_;
  int currentIndex_ = 0;
  bool overlayHeld_ = false;
  std::vector<engine::EventToken> viewTokens_;
  engine::EventToken languageToken_;
};

}  // namespace velmora::sections
