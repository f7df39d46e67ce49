/*
 * Drives the announcements screen from configuration to exit: the configuration block becomes
 * items, the items become cards, and the view gets the cards while the presenter keeps the page
 * number that Next and Previous move. An opening and a language change both run
 * ShowAnnouncementsAsync under a fresh cancellation source, after CancelLoad has stopped the load
 * before it. A picture load carries a copy of the token, which decides whether its late result may
 * still touch the view. The overlay hold outlives a cancelled load, so overlayHeld_ belongs to the
 * presenter and not to the load.
 */
#include "sections/AnnouncementsPresenter.h"

#include <algorithm>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "sections/CardPictureLoader.h"
#include "sections/ScreenRoutes.h"
#include "sections/SectionsTexts.h"
#include "sections/StorySeenFlags.h"

namespace velmora::sections {

namespace text = engine::text;

// The null test comes before the move: the braces are evaluated left to right, so a test made
// after the move would look at an emptied pointer. The item is only copied from, so one item can
// give a card without a picture first and a card with it later.
AnnouncementCard AnnouncementsPresenter::Item::ToCard(TexturePtr picture) const {
  const bool missing = picture == nullptr;
  return {Title, Text, std::move(picture), missing ? PlaceholderClass : std::string(), AlternateLayout};
}

AnnouncementsPresenter::AnnouncementsPresenter(std::shared_ptr<INavigationService> navigation,
                                               std::shared_ptr<AnnouncementsView> view,
                                               std::shared_ptr<ISectionsConfig> config,
                                               std::shared_ptr<IRemoteImageCache> images,
                                               std::shared_ptr<IStoryImagePrefetcher> prefetcher,
                                               std::shared_ptr<ILocalizationService> localization,
                                               std::shared_ptr<ILoadingOverlay> overlay,
                                               std::shared_ptr<ScreenRegistry> registry,
                                               std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      config_(std::move(config)),
      images_(std::move(images)),
      prefetcher_(std::move(prefetcher)),
      localization_(std::move(localization)),
      overlay_(std::move(overlay)),
      registry_(std::move(registry)) {
  // OnDispose removes these tokens by position, so the order Next, Previous, Close must stay the
  // same in both places. The handlers last as long as the presenter and are not tied to Open and
  // Close.
  viewTokens_.push_back(view_->Next.Add([this] { OnNext(); }));
  viewTokens_.push_back(view_->Previous.Add([this] { OnPrevious(); }));
  viewTokens_.push_back(view_->Close.Add([this] { OnClose(); }));
  if (localization_) languageToken_ = localization_->LanguageChanged().Add([this] { OnLanguageChanged(); });
}

void AnnouncementsPresenter::OnLanguageChanged() {
  // Only cards on screen are drawn again; an opening under way reads the
  // new language itself.
  if (cancellation_ == nullptr && view_->CardCount() == 0) return;
  if (!view_->GetGameObject() || !view_->GetGameObject()->ActiveSelf()) return;
  // Copied before the reload, because ShowAnnouncementsAsync sets currentIndex_ back to 0 and
  // needs the old page to return to.
  const int page = currentIndex_;
  CancelLoad();
  cancellation_ = std::make_unique<engine::CancellationTokenSource>();
  auto token = cancellation_->Token();
  RunSafeAsync([this, token, page]() { return ShowAnnouncementsAsync(token, page); }, std::string(OpenOperation))
      .Forget();
}

// Running loads hold their own copies of the token and see the cancellation there. The source is
// kept after a load finishes, so a null source means that nothing was started since the last
// cancel.
void AnnouncementsPresenter::CancelLoad() {
  if (!cancellation_) return;
  cancellation_->Cancel();
  cancellation_.reset();
}

// The flag drops before the call, so a second or nested call finds nothing owed and the overlay is
// not released twice for one hold.
void AnnouncementsPresenter::ReleaseOverlay() {
  if (!overlayHeld_) return;
  overlayHeld_ = false;
  if (overlay_) overlay_->Release();
}

void AnnouncementsPresenter::Open(const ScreenArgs& args) {
  // The opening may leave the screen at once, which destroys it.
  auto self = engine::KeepAlive(this);
  // An earlier opening's load is stopped before its successor starts; otherwise both would fill
  // the same view.
  CancelLoad();
  // A hold that an earlier opening still owes stays owed.
  if (auto given = args.Get<AnnouncementsArgs>(0)) overlayHeld_ = overlayHeld_ || given->ReleaseOverlay;
  cancellation_ = std::make_unique<engine::CancellationTokenSource>();
  auto token = cancellation_->Token();
  RunSafeAsync([this, token]() { return ShowAnnouncementsAsync(token); }, std::string(OpenOperation)).Forget();
}

// Unlike HideAnnouncementsAndLeave, this leaves the hidden flag alone and does not navigate.
void AnnouncementsPresenter::Close() {
  CancelLoad();
  ReleaseOverlay();
  view_->HideScreenView();
}

// The handlers capture this, so they must be gone from the view and the localization service
// before the presenter is destroyed.
void AnnouncementsPresenter::OnDispose() {
  CancelLoad();
  ReleaseOverlay();
  view_->Next.Remove(viewTokens_[0]);
  view_->Previous.Remove(viewTokens_[1]);
  view_->Close.Remove(viewTokens_[2]);
  viewTokens_.clear();
  if (localization_ && languageToken_) localization_->LanguageChanged().Remove(languageToken_);
  languageToken_ = {};
}

// Keeps the configuration's order but drops disabled entries and those without usable texts, so an
// item's index can differ from its entry's index. A disabled block gives an empty list.
std::vector<AnnouncementsPresenter::Item> AnnouncementsPresenter::BuildAnnouncementItems(
    const AnnouncementsConfig& block, std::string_view language) {
  std::vector<Item> items;
  if (!block.Enabled) return items;
  const bool russian = SectionsLanguage::IsRussianCode(language);
  for (const auto& entry : block.Entries) {
    if (!entry.Enabled) continue;
    const AnnouncementTexts* variant = russian ? &entry.Russian : &entry.English;
    // The fallback swaps the whole variant, so title and text come from the same language. With
    // Russian asked for and only English usable, the card is English; with neither usable, the
    // entry is dropped.
    if (!variant->IsUsable()) variant = russian ? &entry.English : &entry.Russian;
    if (!variant->IsUsable()) continue;
    Item item;
    item.Id = entry.Id;
    item.Title = variant->Title;
    item.Text = variant->Text;
    item.ImageUrl = text::Trim(variant->ImageUrl);
    // The variant's own picture wins, and the address shared by both languages serves only when
    // that one is blank.
    if (item.ImageUrl.empty()) item.ImageUrl = text::Trim(entry.ImageUrl);
    if (item.ImageUrl.empty()) {
      if (text::IsBlank(entry.StyleKey)) {
        item.PlaceholderClass = std::string(Texts::DefaultPlaceholder);
      } else {
        std::string key = text::Trim(entry.StyleKey);
        // The prefix is added only when the key lacks it: "wide" becomes
        // "announcement-style--wide", while "announcement-style--wide" stays as it is.
        item.PlaceholderClass = text::StartsWith(key, Texts::PlaceholderPrefix)
                                    ? key
                                    : std::string(Texts::PlaceholderPrefix) + key;
      }
    }
    item.AlternateLayout = text::EqualsIgnoreCase(entry.Kind, RemoteCardDefaults::AlternateKind);
    items.push_back(std::move(item));
  }
  return items;
}

engine::Task<void> AnnouncementsPresenter::ShowAnnouncementsAsync(engine::CancellationToken token, int page) {
  // Keeps the presenter alive across the await below and through an exit that destroys the screen.
  auto self = engine::KeepAlive(this);
  try {
    currentIndex_ = 0;
    const AnnouncementsConfig block = config_->GetAnnouncementsConfig();
    if (AnnouncementsFlag::IsAnnouncementsHidden() || !block.Enabled || block.Entries.empty()) {
      HideAnnouncementsAndLeave();
      co_return;
    }
    const std::string language = SectionsLanguage::ResolveContentLanguage(localization_.get());
    SectionsTexts texts(localization_);
    view_->SetButtonTexts(texts.LocalizeOr(Texts::PreviousKey, AnnouncementsView::DefaultPrevious),
                          texts.LocalizeOr(Texts::NextKey, AnnouncementsView::DefaultNext));
    auto items = BuildAnnouncementItems(block, language);
    // Entries can be present and still give no items, when each one is disabled or has no usable
    // text.
    if (items.empty()) {
      HideAnnouncementsAndLeave();
      co_return;
    }
    std::vector<std::optional<AnnouncementCard>> cards;
    // Every slot gets a card, so the view skips none and an item's index is also its card's index;
    // LoadCardImageAsync depends on that match.
    for (const auto& item : items) cards.emplace_back(item.ToCard(nullptr));
    cards[0] = co_await BuildCardAsync(items[0], token);
    // The picture can arrive although the load was cancelled meanwhile; the view then belongs to
    // whoever cancelled.
    if (token.IsCancellationRequested()) co_return;
    view_->SetCards(cards);
    if (view_->CardCount() == 0) {
      HideAnnouncementsAndLeave();
      co_return;
    }
    // The new language or configuration may give fewer cards: page 3 with two cards becomes page
    // 1. The empty check above keeps the upper bound from falling below 0.
    currentIndex_ = std::clamp(page, 0, view_->CardCount() - 1);
    view_->ShowScreenView();
    view_->ShowPage(currentIndex_);
    ReleaseOverlay();
    // Takes no token, so leaving the announcements does not stop the story pictures from loading.
    RunSafeAsync([this, language]() { return PrefetchStoriesAsync(language); }, std::string(PrefetchOperation))
        .Forget();
    if (items.size() > 1) {
      RunSafeAsync([this, items, token]() { return LoadRemainingCardsAsync(items, token); },
                   std::string(RemainingOperation))
          .Forget();
    }
  } catch (const engine::OperationCanceledException&) {
    // Whoever cancelled (a new opening, Close, Dispose) owns the hold now.
    throw;
  } catch (...) {
    // With no card shown and no exit taken, nothing else would give the overlay back at this
    // point, so it is released before the error goes on.
    ReleaseOverlay();
    throw;
  }
}

// A picture that fails to load comes back as null and the card is still built with its texts; a
// cancellation passes through as an exception. The item is taken by value because the coroutine
// may outlast the caller's copy.
engine::Task<AnnouncementCard> AnnouncementsPresenter::BuildCardAsync(Item item, engine::CancellationToken token) {
  TexturePtr picture;
  if (!text::IsBlank(item.ImageUrl)) {
    picture = co_await CardPictureLoader::LoadAsync(images_, LogPtr(), "announcement", item.Id, item.ImageUrl, token);
  }
  co_return item.ToCard(std::move(picture));
}

engine::Task<void> AnnouncementsPresenter::LoadRemainingCardsAsync(std::vector<Item> items,
                                                                   engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  std::vector<engine::Task<void>> loads;
  // Starts at 1 because the first card was awaited before the screen was shown. Items without an
  // address already have their final cards.
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!text::IsBlank(items[i].ImageUrl)) loads.push_back(LoadCardImageAsync(static_cast<int>(i), items[i], token));
  }
  if (loads.empty()) co_return;
  Log().Info("Loading " + std::to_string(loads.size()) + " more announcement pictures");
  co_await engine::WhenAll(std::move(loads));
}

engine::Task<void> AnnouncementsPresenter::LoadCardImageAsync(int index, Item item, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  auto card = co_await BuildCardAsync(std::move(item), token);
  // Checked again after the await, since the index belongs to this load's cards and a newer load
  // may have put others in the view.
  if (!token.IsCancellationRequested()) view_->ReplaceCard(index, card);
}

engine::Task<void> AnnouncementsPresenter::PrefetchStoriesAsync(std::string language) {
  auto self = engine::KeepAlive(this);
  if (!prefetcher_ || !config_->IsEnabled(ISectionsConfig::StoriesSwitchKey, true)) co_return;
  auto stories = config_->GetStoriesConfig();
  // With no unseen story left, the pictures would be fetched for nothing.
  if (!StorySeenFlags::HasUnseenStory(stories.Entries)) co_return;
  co_await prefetcher_->PrefetchAsync(std::move(stories), std::move(language));
}

// Moving past the end is an exit: with three cards, Next on index 2 gives 3 and leaves the screen.
void AnnouncementsPresenter::OnNext() {
  currentIndex_ += 1;
  if (currentIndex_ >= view_->CardCount()) {
    HideAnnouncementsAndLeave();
    return;
  }
  view_->ShowPage(currentIndex_);
}

void AnnouncementsPresenter::OnPrevious() {
  if (currentIndex_ > 0) currentIndex_ -= 1;
  view_->ShowPage(currentIndex_);
}

void AnnouncementsPresenter::OnClose() { HideAnnouncementsAndLeave(); }

// The overlay and the load are settled and the flag is set before navigation starts, as navigation
// may end this screen. Without a navigation service the method stops after setting the flag.
void AnnouncementsPresenter::HideAnnouncementsAndLeave() {
  // Clearing the history destroys this screen; finish on a live presenter.
  auto self = engine::KeepAlive(this);
  ReleaseOverlay();
  CancelLoad();
  AnnouncementsFlag::HideAnnouncements();
  if (auto navigation = NavigationPtr()) {
    // The registration comes over the home screen, so that the user who
    // does not want an account goes back (or Escape) to the application.
    ScreenRoutes::ResetAndOpenByName(*navigation, registry_.get(), ScreenRoutes::Home, Log());
    navigation->OpenByName(ScreenRoutes::Registration);
  }
}

}  // namespace velmora::sections
