#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "gallery/GalleryEntry.h"
#include "gallery/GalleryView.h"
#include "gallery/IGalleryCatalog.h"
#include "gallery/IGalleryImageCache.h"
#include "gallery/IGalleryImageLoader.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// The gallery screen: loads the catalogue on every open, shows one entry at
// a time (a cached full image or a loaded preview at once, the full image
// after the position has rested for 120 ms), narrows the list by category
// and steps through the related items of the entry's category. A generation
// counter drops full images that arrive for a position already left. It
// opens at the image asked for (an argument: the image's number in the
// catalogue, from 0), else kStartOffset images past the first image of the
// start category, or in the middle of a catalogue without that category. The catalogue's own texts that
// name a key ("@gallery.sample.title") and the related items are shown in
// the user's language.
class GalleryPresenter : public ScreenPresenter {
 public:
  static constexpr int kInitialZoom = GalleryView::kInitialZoom;
  static constexpr int kRestMilliseconds = 120;
  // The start lies this far past the first entry of the start category.
  static constexpr int kStartOffset = 80;

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<GalleryView>>, IGalleryCatalog,
                              IGalleryImageCache, IGalleryImageLoader, ILocalizationService, ILogService>;
  GalleryPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<GalleryView> view,
                   std::shared_ptr<IGalleryCatalog> catalog, std::shared_ptr<IGalleryImageCache> imageCache,
                   std::shared_ptr<IGalleryImageLoader> imageLoader, std::shared_ptr<ILocalizationService> localization,
                   std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // State, for tests and diagnostics.
  int CurrentIndex() const { return currentIndex_; }
  int Zoom() const { return zoomPercent_; }
  const std::string& CategoryFilter() const { return categoryFilter_; }
  const std::string& SelectedRelatedId() const { return selectedRelatedId_; }
  const std::vector<GalleryEntry>& FilteredEntries() const { return filteredEntries_; }
  int ImageGeneration() const { return imageGeneration_; }

  // "12.5": bytes as megabytes with one decimal, negative counts as 0.
  static std::string FormatMegabytes(std::int64_t bytes);

 protected:
  void OnDispose() override;

 private:
  // A catalogue text that names a key of the gallery's table is shown as
  // that key's text, filled with the image's number in its category and
  // the category's name; any other text is shown as it is.
  std::string CatalogText(const std::string& text, int number, std::string_view categoryName) const;
  int NumberInCategory(const GalleryEntry& entry) const;
  GalleryRelatedItem Localized(const GalleryRelatedItem& item) const;
  // What is shown follows the language: the catalogue's texts and the entry.
  void OnLanguageChanged();

  void Subscribe();
  void Unsubscribe();
  void CancelAll();
  void CancelImageRequest();
  std::string LocalizeOrFallback(std::string_view key, std::string_view fallback) const;
  bool HasEntries() const;

  engine::Task<void> LoadGalleryAsync(engine::CancellationToken token);
  void OnCatalogProgress(const GalleryLoadProgress& progress);
  void RebuildFilteredList();
  void EnsureRelatedSelection();
  void ShowEntry(const GalleryEntry& entry);
  void GoToIndex(int index);
  void RequestCurrentImage();
  engine::Task<void> RestThenRequestAsync(engine::CancellationToken token);
  engine::Task<void> LoadImageAsync(int generation, engine::CancellationToken token);
  void StartPreviewPreload();
  int ClampIndex(int index) const;
  // Where a load opens: the image asked for, else the start position (not
  // clamped).
  int StartIndex() const;

  void OnBack();
  void OnScrub(float fraction);
  void OnStep(int delta);
  void OnCategorySelected(std::string key);
  void OnRelatedSelected(std::string id);
  void OnNextRelated();
  void OnZoom(int delta);
  void OnNavHome();
  void OnNavCatalog();
  void OnNavViewer();
  void OnNavSearch();
  void OnNavProfile();

  std::shared_ptr<GalleryView> view_;
  std::shared_ptr<IGalleryCatalog> catalog_;
  std::shared_ptr<IGalleryImageCache> imageCache_;
  std::shared_ptr<IGalleryImageLoader> imageLoader_;
  std::shared_ptr<ILocalizationService> localization_;
  GalleryCatalogResultPtr catalogResult_;
  std::vector<GalleryEntry> filteredEntries_;
  std::string categoryFilter_;
  std::string selectedRelatedId_;
  int currentIndex_ = 0;
  // The catalogue number of the image to open at, when one was asked for.
  std::optional<int> requestedEntry_;
  int zoomPercent_ = kInitialZoom;
  std::unique_ptr<engine::CancellationTokenSource> catalogCancellation_;
  std::unique_ptr<engine::CancellationTokenSource> imageCancellation_;
  std::unique_ptr<engine::CancellationTokenSource> preloadCancellation_;
  std::unique_ptr<engine::CancellationTokenSource> restCancellation_;
  int imageGeneration_ = 0;
  bool subscribed_ = false;
};

}  // namespace velmora
