/*
 * Drives the gallery screen: it loads the catalogue, keeps a filtered list with a current position
 * and sends texts and pictures to the view. Open starts LoadGalleryAsync, which builds the list,
 * requests the current image and starts the preview preload; scrubbing, stepping and choosing a
 * category or related item change the state and ask for an image again. Catalogue, rest delay,
 * image and preload have separate cancellation sources, and imageGeneration_ marks the latest
 * image request. currentIndex_ is a position in filteredEntries_, not a catalogue Index, and the
 * two must not be mixed.
 */
#include "gallery/GalleryPresenter.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "gallery/GalleryCategoryNames.h"
#include "gallery/GalleryRelatedTable.h"
#include "gallery/GalleryTexts.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

constexpr std::string_view kLoadingKey = "gallery.loading";
constexpr std::string_view kLoadingFallback = "Loading the image gallery…";
constexpr std::string_view kProgressKey = "gallery.progress";
constexpr std::string_view kProgressFallback = "Downloading… {0}%";
constexpr std::string_view kProgressTotalKey = "gallery.progress.total";
constexpr std::string_view kProgressTotalFallback = "Downloading… {0}% ({1} of {2} MB)";

constexpr std::string_view kCatalogOperation = "LoadGallery";
constexpr std::string_view kRestOperation = "RestThenRequestImage";
constexpr std::string_view kImageOperation = "LoadGalleryImage";
constexpr std::string_view kPreloadOperation = "PreloadGalleryPreviews";

// Hands each report to the presenter at once (reports come on the main
// thread).
class DirectProgress final : public IProgress<GalleryLoadProgress> {
 public:
  explicit DirectProgress(std::function<void(const GalleryLoadProgress&)> handler) : handler_(std::move(handler)) {}
  void Report(GalleryLoadProgress value) override { handler_(value); }

 private:
  std::function<void(const GalleryLoadProgress&)> handler_;
};

// Cancelling before the reset tells work that still holds the token to stop. A null source is
// accepted, so callers need not know whether anything was started.
void CancelSource(std::unique_ptr<engine::CancellationTokenSource>& source) {
  if (source) source->Cancel();
  source.reset();
}

// Ends the work begun with the former source before giving out a new token, so at most one
// operation per source is still wanted.
engine::CancellationToken Renew(std::unique_ptr<engine::CancellationTokenSource>& source) {
  CancelSource(source);
  source = std::make_unique<engine::CancellationTokenSource>();
  return source->Token();
}

// An item that is not in the bar gives an empty name.
std::string_view ScreenNameOf(std::string_view item) {
  for (const auto& entry : SectionNavBar::Items) {
    if (entry.elementName == item) return entry.screenName;
  }
  return {};
}

}  // namespace

GalleryPresenter::GalleryPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<GalleryView> view,
                                   std::shared_ptr<IGalleryCatalog> catalog,
                                   std::shared_ptr<IGalleryImageCache> imageCache,
                                   std::shared_ptr<IGalleryImageLoader> imageLoader,
                                   std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      catalog_(std::move(catalog)),
      imageCache_(std::move(imageCache)),
      imageLoader_(std::move(imageLoader)),
      localization_(std::move(localization)),
      categoryFilter_(GalleryCategoryNames::kAllCategories) {
  Subscribe();
}

void GalleryPresenter::Subscribe() {
  // The flag keeps a second call from attaching each handler twice. Every handler added below
  // needs its counterpart in Unsubscribe, because the events are given this object's address.
  if (!view_ || subscribed_) return;
  subscribed_ = true;
  view_->BackClicked.Add(this, &GalleryPresenter::OnBack);
  view_->PositionScrubbed.Add(this, &GalleryPresenter::OnScrub);
  view_->StepRequested.Add(this, &GalleryPresenter::OnStep);
  view_->CategorySelected.Add(this, &GalleryPresenter::OnCategorySelected);
  view_->RelatedSelected.Add(this, &GalleryPresenter::OnRelatedSelected);
  view_->NextRelatedRequested.Add(this, &GalleryPresenter::OnNextRelated);
  view_->ZoomStepped.Add(this, &GalleryPresenter::OnZoom);
  view_->NavHomeClicked.Add(this, &GalleryPresenter::OnNavHome);
  view_->NavCatalogClicked.Add(this, &GalleryPresenter::OnNavCatalog);
  view_->NavViewerClicked.Add(this, &GalleryPresenter::OnNavViewer);
  view_->NavSearchClicked.Add(this, &GalleryPresenter::OnNavSearch);
  view_->NavProfileClicked.Add(this, &GalleryPresenter::OnNavProfile);
  if (localization_) localization_->LanguageChanged().Add(this, &GalleryPresenter::OnLanguageChanged);
}

void GalleryPresenter::OnLanguageChanged() {
  // Texts are localised at the moment they are shown, so a new language means showing the current
  // entry again; the picture is not requested anew. Without entries there is nothing to redo.
  if (!view_ || !HasEntries() || filteredEntries_.empty()) return;
  view_->SetCatalogTitle(CatalogText(catalogResult_->Title(), 0, {}));
  ShowEntry(filteredEntries_[static_cast<std::size_t>(ClampIndex(currentIndex_))]);
}

void GalleryPresenter::Unsubscribe() {
  if (!view_ || !subscribed_) return;
  subscribed_ = false;
  view_->BackClicked.Remove(this, &GalleryPresenter::OnBack);
  view_->PositionScrubbed.Remove(this, &GalleryPresenter::OnScrub);
  view_->StepRequested.Remove(this, &GalleryPresenter::OnStep);
  view_->CategorySelected.Remove(this, &GalleryPresenter::OnCategorySelected);
  view_->RelatedSelected.Remove(this, &GalleryPresenter::OnRelatedSelected);
  view_->NextRelatedRequested.Remove(this, &GalleryPresenter::OnNextRelated);
  view_->ZoomStepped.Remove(this, &GalleryPresenter::OnZoom);
  view_->NavHomeClicked.Remove(this, &GalleryPresenter::OnNavHome);
  view_->NavCatalogClicked.Remove(this, &GalleryPresenter::OnNavCatalog);
  view_->NavViewerClicked.Remove(this, &GalleryPresenter::OnNavViewer);
  view_->NavSearchClicked.Remove(this, &GalleryPresenter::OnNavSearch);
  view_->NavProfileClicked.Remove(this, &GalleryPresenter::OnNavProfile);
  if (localization_) localization_->LanguageChanged().Remove(this, &GalleryPresenter::OnLanguageChanged);
}

std::string GalleryPresenter::FormatMegabytes(std::int64_t bytes) {
  // A negative count is taken as 0; 1572864 bytes become 1.5.
  double megabytes = static_cast<double>(std::max<std::int64_t>(0, bytes)) / (1024.0 * 1024.0);
  return engine::text::ToFixed(megabytes, 1);
}

std::string GalleryPresenter::LocalizeOrFallback(std::string_view key, std::string_view fallback) const {
  return GalleryTexts::LocalizeOrFallback(localization_.get(), key, fallback);
}

bool GalleryPresenter::HasEntries() const { return catalogResult_ && catalogResult_->HasEntries(); }

int GalleryPresenter::ClampIndex(int index) const {
  // With three entries 5 becomes 2 and -1 becomes 0. An empty list also gives 0, which is no valid
  // position, so callers test for emptiness before they use the result to read an entry.
  int last = std::max(0, static_cast<int>(filteredEntries_.size()) - 1);
  return std::clamp(index, 0, last);
}

// ---- open, close, dispose -------------------------------------------------------------

void GalleryPresenter::Open(const ScreenArgs& args) {
  // This is a catalogue Index rather than a list position; StartIndex looks it up once the entries
  // are there.
  requestedEntry_ = args.Get<int>(0);
  if (view_) view_->ShowScreenView();
  // Stops the work of an earlier opening before the loading text appears, so that its late answers
  // do not write over the new one.
  CancelAll();
  auto token = Renew(catalogCancellation_);
  if (view_) view_->ShowLoading(LocalizeOrFallback(kLoadingKey, kLoadingFallback), 0.0f);
  RunSafeAsync([this, token] { return LoadGalleryAsync(token); }, std::string(kCatalogOperation)).Forget();
}

void GalleryPresenter::Close() {
  // The image caches are left filled for the next opening; only OnDispose empties them.
  CancelAll();
  if (view_) view_->HideScreenView();
}

void GalleryPresenter::OnDispose() {
  // Handlers go first so that no view event can start new work, then running work is cancelled,
  // and the caches are emptied last.
  Unsubscribe();
  CancelAll();
  imageCache_->Clear();
  imageLoader_->Clear();
}

void GalleryPresenter::CancelAll() {
  CancelSource(catalogCancellation_);
  CancelImageRequest();
  CancelSource(preloadCancellation_);
  CancelSource(restCancellation_);
}

void GalleryPresenter::CancelImageRequest() {
  // Raising the number makes an outstanding answer stale even if the cancellation comes too late
  // to stop it; LoadImageAsync compares the number before it sets a picture.
  ++imageGeneration_;
  CancelSource(imageCancellation_);
}

// ---- catalogue --------------------------------------------------------------------------

engine::Task<void> GalleryPresenter::LoadGalleryAsync(engine::CancellationToken token) {
  // Keeps the presenter alive across the wait, since the progress handler below holds only a plain
  // pointer to it.
  auto self = engine::KeepAlive(this);
  auto sink = std::make_shared<DirectProgress>([this](const GalleryLoadProgress& p) { OnCatalogProgress(p); });
  auto result = co_await catalog_->LoadAsync(token, sink);
  // Stored even if the token was cancelled meanwhile; the check below then keeps the view from
  // being touched.
  catalogResult_ = result;
  token.ThrowIfCancellationRequested();
  if (!result) co_return;
  view_->SetCatalogTitle(CatalogText(result->Title(), 0, {}));
  if (!result->HasEntries()) {
    view_->ShowLoadResult(false, result->StatusText());
    co_return;
  }
  view_->ShowLoadResult(true, result->StatusText());
  // The order from here on matters: the list is built from the filter, StartIndex searches that
  // list, and the related item and both loads depend on the position found.
  categoryFilter_ = std::string(GalleryCategoryNames::kAllCategories);
  RebuildFilteredList();
  // StartIndex may point past the end after adding its offset, hence the clamp.
  currentIndex_ = ClampIndex(StartIndex());
  EnsureRelatedSelection();
  RequestCurrentImage();
  StartPreviewPreload();
}

int GalleryPresenter::StartIndex() const {
  auto position = [this](auto found) { return static_cast<int>(found - filteredEntries_.begin()); };
  // A requested entry that is not in the list is no error; the choice falls through to the start
  // category and then to the middle.
  if (requestedEntry_) {
    auto asked = std::find_if(filteredEntries_.begin(), filteredEntries_.end(),
                              [this](const GalleryEntry& entry) { return entry.Index == *requestedEntry_; });
    if (asked != filteredEntries_.end()) return position(asked);
  }
  auto first = std::find_if(filteredEntries_.begin(), filteredEntries_.end(), [](const GalleryEntry& entry) {
    return engine::text::EqualsIgnoreCase(entry.Category, GalleryRelatedTable::kStartCategory);
  });
  if (first != filteredEntries_.end()) return position(first) + kStartOffset;
  // Seven entries without the start category open at position 3.
  return static_cast<int>(filteredEntries_.size()) / 2;
}

void GalleryPresenter::OnCatalogProgress(const GalleryLoadProgress& progress) {
  int percent = engine::text::RoundToInt(progress.Fraction * 100.0f);
  // Megabytes appear only when the total is known. The folder catalogue's single report, 1.0 with
  // a total of 0, takes the first form and reads 100%.
  std::string text =
      progress.TotalBytes <= 0
          ? GalleryTexts::Format(LocalizeOrFallback(kProgressKey, kProgressFallback), {std::to_string(percent)})
          : GalleryTexts::Format(LocalizeOrFallback(kProgressTotalKey, kProgressTotalFallback),
                                 {std::to_string(percent), FormatMegabytes(progress.DownloadedBytes),
                                  FormatMegabytes(progress.TotalBytes)});
  view_->ShowLoading(text, progress.Fraction);
}

void GalleryPresenter::RebuildFilteredList() {
  if (!HasEntries()) {
    filteredEntries_.clear();
    return;
  }
  const auto& all = catalogResult_->Entries();
  if (engine::text::EqualsIgnoreCase(categoryFilter_, GalleryCategoryNames::kAllCategories)) {
    filteredEntries_ = all;
  } else {
    filteredEntries_.clear();
    std::copy_if(all.begin(), all.end(), std::back_inserter(filteredEntries_), [this](const GalleryEntry& entry) {
      return engine::text::EqualsIgnoreCase(entry.Category, categoryFilter_);
    });
  }
  // A category without entries shows the whole catalogue instead, so the list is never empty while
  // the catalogue has entries. categoryFilter_ and the marked chip still carry the chosen key.
  if (filteredEntries_.empty()) filteredEntries_ = all;
  // The new list may be shorter than the old one, so the position is brought back into range.
  currentIndex_ = ClampIndex(currentIndex_);
  view_->MarkCategoryChips(categoryFilter_);
}

void GalleryPresenter::EnsureRelatedSelection() {
  if (filteredEntries_.empty()) return;
  const auto& entry = filteredEntries_[static_cast<std::size_t>(ClampIndex(currentIndex_))];
  const auto& items = GalleryRelatedTable::ItemsFor(entry.Category);
  // An item chosen earlier survives a move to another entry as long as the new category offers the
  // same Id; otherwise the first item of that category takes over.
  bool kept = std::any_of(items.begin(), items.end(),
                          [this](const GalleryRelatedItem& item) { return item.Id == selectedRelatedId_; });
  if (!kept) selectedRelatedId_ = GalleryRelatedTable::FirstFor(entry.Category).Id;
}

// ---- showing an entry ---------------------------------------------------------------------

void GalleryPresenter::ShowEntry(const GalleryEntry& entry) {
  // The caller must have set currentIndex_ to this entry's position already: the position shown
  // and the related selection are taken from there, not from the argument.
  if (!catalogResult_) return;
  EnsureRelatedSelection();
  // A category key without a row in the name table is shown as it was read.
  std::string categoryName = entry.Category;
  if (auto row = GalleryCategoryNames::Find(entry.Category)) {
    categoryName = LocalizeOrFallback(row->textKey, row->fallback);
  }
  const int count = static_cast<int>(filteredEntries_.size());
  // The catalogue's numbers as read: the number shown stops at INT_MAX, the
  // share within 0 .. 100 %.
  const int number = entry.Index < std::numeric_limits<int>::max() ? entry.Index + 1 : entry.Index;
  const int percent = engine::text::RoundToInt(std::clamp(entry.Fraction, 0.0f, 1.0f) * 100.0f);
  // Two pairs go out: the number in the series with the catalogue's total, and the position with
  // the size of the filtered list.
  view_->SetEntryTexts(categoryName, number, static_cast<int>(catalogResult_->Entries().size()), currentIndex_ + 1,
                       count, percent, CatalogText(entry.Caption, NumberInCategory(entry), categoryName));
  // Position 1 of 5 entries gives 0.25. A single entry gives 0 and avoids a division by zero.
  // OnScrub does the reverse.
  float fraction = count > 1 ? static_cast<float>(currentIndex_) / static_cast<float>(count - 1) : 0.0f;
  view_->SetPosition(std::clamp(fraction, 0.0f, 1.0f));
  view_->SetZoom(zoomPercent_);
  std::vector<GalleryRelatedItem> items;
  for (const auto& item : GalleryRelatedTable::ItemsFor(entry.Category)) items.push_back(Localized(item));
  const auto item = Localized(GalleryRelatedTable::Find(entry.Category, selectedRelatedId_));
  // Both calls pass addresses of locals, which are valid only until this method returns.
  view_->SetRelatedTexts(&item);
  view_->SetRelatedChips(&items, item.Id);
}

// A catalogue text is either literal or, when it starts with the key prefix, the key of a
// localised format. The format receives the entry's number as {0} and the category name as {1}.
std::string GalleryPresenter::CatalogText(const std::string& text, int number, std::string_view categoryName) const {
  auto key = std::string_view(text);
  if (!engine::text::StartsWith(key, LocalizationNames::KeyPrefix)) return text;
  key.remove_prefix(LocalizationNames::KeyPrefix.size());
  const std::string format = LocalizeOrFallback(key, "");
  // The empty fallback ends up here and is replaced by the category name. For the catalogue title
  // that name is empty too, so the title becomes empty.
  if (engine::text::IsBlank(format)) return std::string(categoryName);
  return GalleryTexts::Format(format, {std::to_string(number), categoryName});
}

int GalleryPresenter::NumberInCategory(const GalleryEntry& entry) const {
  // Counts from 1 over the whole catalogue, whatever the filter: with the categories skin, organs,
  // skin the third entry is number 2.
  int number = 0;
  for (const auto& other : catalogResult_->Entries()) {
    if (!engine::text::EqualsIgnoreCase(other.Category, entry.Category)) continue;
    ++number;
    if (other.Index == entry.Index) break;
  }
  return number;
}

GalleryRelatedItem GalleryPresenter::Localized(const GalleryRelatedItem& item) const {
  // An Id of "heart" looks up gallery.related.heart.title, .tag and .text, each with the table's
  // own text as the fallback.
  const std::string key = "gallery.related." + item.Id;
  return {item.Id, LocalizeOrFallback(key + ".title", item.Title), LocalizeOrFallback(key + ".tag", item.Tag),
          LocalizeOrFallback(key + ".text", item.Text)};
}

void GalleryPresenter::GoToIndex(int index) {
  if (!HasEntries() || filteredEntries_.empty()) return;
  // This is the quick path for scrubbing and stepping: texts and any picture in memory appear at
  // once, while the full load waits for the position to rest, so passing many entries does not
  // start a load for each.
  currentIndex_ = ClampIndex(index);
  const GalleryEntry entry = filteredEntries_[static_cast<std::size_t>(currentIndex_)];
  ShowEntry(entry);
  imageCache_->Prefetch(catalogResult_, &entry);
  // Makes the answer for the former entry stale, so it cannot replace the picture during the rest
  // delay.
  CancelImageRequest();
  std::shared_ptr<engine::Texture2D> texture;
  // The full-size picture is preferred and the loader's texture comes second; if neither is held,
  // the view is not told to change its picture.
  if (imageCache_->TryGet(&entry, texture) || imageLoader_->TryGet(&entry, texture)) view_->SetImage(texture);
  // Renewing cancels the former wait, so of a quick series of moves only the last one goes on to
  // request its image.
  auto token = Renew(restCancellation_);
  RunSafeAsync([this, token] { return RestThenRequestAsync(token); }, std::string(kRestOperation)).Forget();
}

engine::Task<void> GalleryPresenter::RestThenRequestAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  co_await engine::Delay(kRestMilliseconds, token);
  token.ThrowIfCancellationRequested();
  RequestCurrentImage();
}

void GalleryPresenter::RequestCurrentImage() {
  if (!HasEntries() || filteredEntries_.empty()) return;
  CancelImageRequest();
  auto token = Renew(imageCancellation_);
  // CancelImageRequest has already raised the number once, so it goes from 4 to 6 here. Only
  // equality is tested later, and the gap does no harm.
  int generation = ++imageGeneration_;
  RunSafeAsync([this, generation, token] { return LoadImageAsync(generation, token); }, std::string(kImageOperation))
      .Forget();
}

engine::Task<void> GalleryPresenter::LoadImageAsync(int generation, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (!HasEntries() || filteredEntries_.empty()) co_return;
  currentIndex_ = ClampIndex(currentIndex_);
  // A copy, because a category change during the wait can replace filteredEntries_ and leave a
  // reference into it dangling; the address passed on below stays valid in the coroutine.
  const GalleryEntry entry = filteredEntries_[static_cast<std::size_t>(currentIndex_)];
  ShowEntry(entry);
  auto texture = co_await imageCache_->GetAsync(catalogResult_, &entry, token);
  token.ThrowIfCancellationRequested();
  // A null texture from a failed load is passed on as well, provided that no newer request has
  // been made.
  if (generation == imageGeneration_) view_->SetImage(texture);
}

void GalleryPresenter::StartPreviewPreload() {
  if (!HasEntries() || filteredEntries_.empty()) return;
  auto token = Renew(preloadCancellation_);
  // The preload works on copies taken now, so later filter changes do not alter its list or its
  // centre.
  auto result = catalogResult_;
  auto entries = filteredEntries_;
  int centre = currentIndex_;
  RunSafeAsync(
      [loader = imageLoader_, result, entries, centre, token] {
        return loader->PreloadAllAsync(result, entries, centre, token);
      },
      std::string(kPreloadOperation))
      .Forget();
}

// ---- user actions -----------------------------------------------------------------------

void GalleryPresenter::OnBack() {
  auto& navigation = Navigation();
  if (navigation.CanGoBack()) {
    navigation.NavigateBack();
  } else {
    OnNavHome();
  }
}

void GalleryPresenter::OnScrub(float fraction) {
  if (filteredEntries_.empty()) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // With 5 entries a fraction of 0.6 gives 2.4 and so position 2. The emptiness test above keeps
  // size() - 1 from wrapping round.
  int index = engine::text::RoundToInt(static_cast<double>(filteredEntries_.size() - 1) * fraction);
  // Small movements that round to the same position are dropped, or each would restart the rest
  // delay.
  if (index != currentIndex_) GoToIndex(index);
}

void GalleryPresenter::OnStep(int delta) {
  // GoToIndex clamps the target, so a step beyond either end stays on the outermost entry and does
  // not wrap.
  if (!filteredEntries_.empty() && delta != 0) GoToIndex(currentIndex_ + delta);
}

void GalleryPresenter::OnCategorySelected(std::string key) {
  if (!HasEntries()) return;
  if (engine::text::IsBlank(key)) key = std::string(GalleryCategoryNames::kAllCategories);
  if (engine::text::EqualsIgnoreCase(key, categoryFilter_)) return;
  const int oldCount = static_cast<int>(filteredEntries_.size());
  // Keeps the relative place across the change of list: position 4 of 9 is 0.5, which becomes
  // position 2 of 5. It must be taken before RebuildFilteredList, which may clamp currentIndex_.
  double relative = oldCount > 1 ? static_cast<double>(currentIndex_) / (oldCount - 1) : 0.0;
  categoryFilter_ = key;
  RebuildFilteredList();
  const int last = std::max(0, static_cast<int>(filteredEntries_.size()) - 1);
  currentIndex_ = std::clamp(engine::text::RoundToInt(last * relative), 0, last);
  EnsureRelatedSelection();
  CancelSource(preloadCancellation_);
  // The image is requested directly below, and a rest delay still running would request it a
  // second time.
  CancelSource(restCancellation_);
  RequestCurrentImage();
  StartPreviewPreload();
}

void GalleryPresenter::OnRelatedSelected(std::string id) {
  if (engine::text::IsBlank(id)) return;
  selectedRelatedId_ = std::move(id);
  // The request leads to ShowEntry, which is what refreshes the related texts and chips. An Id
  // that the category does not offer is replaced there by its first item.
  RequestCurrentImage();
}

void GalleryPresenter::OnNextRelated() {
  if (filteredEntries_.empty()) return;
  const auto& entry = filteredEntries_[static_cast<std::size_t>(ClampIndex(currentIndex_))];
  const auto& items = GalleryRelatedTable::ItemsFor(entry.Category);
  if (items.empty()) return;
  auto found = std::find_if(items.begin(), items.end(),
                            [this](const GalleryRelatedItem& item) { return item.Id == selectedRelatedId_; });
  // Moves on by one and wraps, so the last of three items leads to the first; an unknown selection
  // also starts at the first.
  std::size_t next = found == items.end() ? 0 : (static_cast<std::size_t>(found - items.begin()) + 1) % items.size();
  selectedRelatedId_ = items[next].Id;
  RequestCurrentImage();
}

void GalleryPresenter::OnZoom(int delta) {
  // The zoom belongs to the screen, not to an entry; ShowEntry applies the same value to the next
  // one.
  zoomPercent_ = std::clamp(zoomPercent_ + delta, GalleryView::kMinZoom, GalleryView::kMaxZoom);
  view_->SetZoom(zoomPercent_);
}

void GalleryPresenter::OnNavHome() { Navigation().OpenByName(ScreenNameOf(SectionNavBar::HomeItem)); }
void GalleryPresenter::OnNavCatalog() { Navigation().OpenByName(ScreenNameOf(SectionNavBar::CatalogueItem)); }
void GalleryPresenter::OnNavSearch() { Navigation().OpenByName(ScreenNameOf(SectionNavBar::SearchItem)); }
void GalleryPresenter::OnNavProfile() { Navigation().OpenByName(ScreenNameOf(SectionNavBar::ProfileItem)); }

void GalleryPresenter::OnNavViewer() {
  Navigation().Open<LoadingScreenView>(
      {ContentSelectionPrefs::GetContentSelection(), std::any{}, true, true, false, false, true});
}

}  // namespace velmora
