/*
 * Provides the fixture that opens the gallery screen in the viewer shell, together with fakes for
 * its catalogue, full-image cache and preview loader. A test sets the answer or leaves it pending,
 * opens the screen through OpenGallery(), and then uses the helpers to find elements, click
 * buttons and read texts. The fakes record the calls the presenter makes, and the test completes
 * their waiting tasks by hand, which lets it choose when an answer arrives. The container and the
 * fixture share the same fake objects, so what a test sets or reads is what the screen uses.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "gallery/ContentGalleryCatalog.h"
#include "gallery/ContentGalleryImageCache.h"
#include "gallery/ContentGalleryImageLoader.h"
#include "gallery/GalleryCatalogText.h"
#include "gallery/GalleryPresenter.h"
#include "gallery/GalleryView.h"
#include "main_viewer/support/ViewerViewTest.h"

namespace velmora::testing {

// A catalogue whose answer the test gives; progress reports on request.
class FakeGalleryCatalog final : public IGalleryCatalog {
 public:
  // With result set the load is complete at once; while it is null the caller gets a task that
  // waits for pending. So result has to be set before the screen opens. A later load without a
  // result replaces pending, and the earlier task can then no longer be answered from here.
  engine::Task<GalleryCatalogResultPtr> LoadAsync(engine::CancellationToken, GalleryProgressPtr progress) override {
    ++loads;
    lastProgress = progress;
    if (result) return engine::FromResult(result);
    pending = std::make_shared<engine::TaskCompletionSource<GalleryCatalogResultPtr>>();
    return pending->GetTask();
  }
  GalleryCatalogResultPtr result;
  std::shared_ptr<engine::TaskCompletionSource<GalleryCatalogResultPtr>> pending;
  GalleryProgressPtr lastProgress;
  int loads = 0;
};

// Full images: requests wait until the test answers them.
class FakeGalleryImageCache final : public IGalleryImageCache {
 public:
  struct Request {
    int index;
    std::shared_ptr<engine::TaskCompletionSource<std::shared_ptr<engine::Texture2D>>> answer;
  };
  // Finds pictures by the entry's Index. On a miss the caller's texture is left as it was.
  bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) override {
    auto found = cached.find(entry->Index);
    if (found == cached.end()) return false;
    texture = found->second;
    return true;
  }
  engine::Task<std::shared_ptr<engine::Texture2D>> GetAsync(GalleryCatalogResultPtr, const GalleryEntry* entry,
                                                             engine::CancellationToken) override {
    // Each call gets an answer of its own, even for an index asked for before, so a test can
    // complete requests late or out of order.
    requests.push_back({entry->Index, std::make_shared<engine::TaskCompletionSource<std::shared_ptr<engine::Texture2D>>>()});
    return requests.back().answer->GetTask();
  }
  void Prefetch(GalleryCatalogResultPtr, const GalleryEntry* entry) override { prefetched.push_back(entry->Index); }
  void Clear() override { ++clears; }

  std::map<int, std::shared_ptr<engine::Texture2D>> cached;
  std::vector<Request> requests;
  std::vector<int> prefetched;
  int clears = 0;
};

class FakeGalleryImageLoader final : public IGalleryImageLoader {
 public:
  // Never has a preview ready; the presenter has to cope without one.
  bool TryGet(const GalleryEntry*, std::shared_ptr<engine::Texture2D>&) override { return false; }
  engine::Task<void> PreloadAllAsync(GalleryCatalogResultPtr, std::vector<GalleryEntry> entries, int centre,
                                     engine::CancellationToken) override {
    preloads.push_back({static_cast<int>(entries.size()), centre});
    return engine::CompletedTask();
  }
  void Clear() override { ++clears; }
  std::vector<std::pair<int, int>> preloads;  // (entries, centre)
  int clears = 0;
};

// The gallery screen in the application's shell, with its layout from the
// assets and fake image services.
class GalleryScreenTest : public ViewerShellTest {
 protected:
  // With realServices the gallery's own content services and the
  // application's localization are bound instead of the fakes.
  explicit GalleryScreenTest(bool realServices = false) : ViewerShellTest(realServices) {
    // The fakes are default member initialisers, so they exist before this body runs and can be
    // bound here. With real services they are still created but not bound, and the result set by
    // OpenGallery() then reaches nobody.
    if (realServices) {
      container_.Bind<IGalleryCatalog>().To<ContentGalleryCatalog>().AsSingle();
      container_.Bind<IGalleryImageCache>().To<ContentGalleryImageCache>().AsSingle();
      container_.Bind<IGalleryImageLoader>().To<ContentGalleryImageLoader>().AsSingle();
    } else {
      container_.Bind<IGalleryCatalog>().FromInstance(catalog_);
      container_.Bind<IGalleryImageCache>().FromInstance(cache_);
      container_.Bind<IGalleryImageLoader>().FromInstance(loader_);
    }
    registry_->Add(ScreenRegistration::RegisterScreenPair<GalleryView, GalleryPresenter>("GalleryView"));
  }

  // Entries of the given categories, in that order, indices from 0.
  static GalleryCatalogResultPtr Catalogue(const std::vector<std::pair<std::string, int>>& runs) {
    std::vector<GalleryEntry> entries;
    for (const auto& [category, count] : runs) {
      for (int i = 0; i < count; ++i) {
        GalleryEntry entry;
        // The size before the insertion is the next free index, and it runs on across categories
        // while the caption number starts again. Two skeleton and one muscles entry get indices 0,
        // 1, 2 and captions "skeleton 0", "skeleton 1", "muscles 0".
        entry.Index = static_cast<int>(entries.size());
        entry.Category = category;
        entry.Caption = category + " " + std::to_string(i);
        entry.ImagePath = "images/" + std::to_string(entry.Index) + ".png";
        entry.Fraction = 0.425f;
        entries.push_back(entry);
      }
    }
    return GalleryCatalogText::Parsed("content", "", "Test atlas", std::move(entries));
  }

  // Answers still pending at the end hold the presenter through the
  // operations awaiting them; they end cancelled, as a closed screen's would.
  ~GalleryScreenTest() override {
    // TrySetCanceled leaves tasks that already have an answer alone, so no record is needed of
    // which ones a test completed. The frame afterwards lets the awaiting operations finish while
    // the shell still exists.
    if (catalog_->pending) catalog_->pending->TrySetCanceled();
    for (auto& request : cache_->requests) request.answer->TrySetCanceled();
    Frames(1);
  }

  // The result is stored before the screen opens because the presenter may load straight away. The
  // frames let the load finish and the layout settle, so tests can read labels and sizes on
  // return.
  void OpenGallery(GalleryCatalogResultPtr result, ScreenArgs args = {}) {
    catalog_->result = std::move(result);
    Navigation().Open<GalleryView>(std::move(args));
    auto& top = History().History().back().record;
    gallery_ = std::static_pointer_cast<GalleryView>(top.view);
    presenter_ = std::static_pointer_cast<GalleryPresenter>(top.presenter);
    Frames(3);
  }

  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) { return gallery_->DocumentRoot()->Q(name); }
  std::string LabelText(std::string_view name) {
    auto label = gallery_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    // The marker tells an element that is absent, or is not a text element, from one whose text is
    // empty.
    return label ? label->Text() : std::string("<missing>");
  }
  bool Shown(std::string_view name) {
    auto element = Q(name);
    // Looks at the element's own display value, not at its parents'; a name that is not found
    // counts as not shown.
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  void ClickButton(std::string_view name) {
    auto button = gallery_->DocumentRoot()->Q<engine::ui::Button>(name);
    // A failed assertion leaves this helper but not the test that called it, which goes on with
    // its next line.
    ASSERT_TRUE(button) << name;
    button->Clicked().Invoke();
  }
  std::shared_ptr<engine::Texture2D> Picture() {
    auto picture = Q(GalleryView::kPicture);
    const auto& value = picture->Style().backgroundImage;
    // Undefined means that the style holds a real value and not a keyword; with any other keyword
    // no picture is set.
    return value.keyword() == engine::ui::StyleKeyword::Undefined ? value.value().texture : nullptr;
  }

  std::shared_ptr<FakeGalleryCatalog> catalog_ = std::make_shared<FakeGalleryCatalog>();
  std::shared_ptr<FakeGalleryImageCache> cache_ = std::make_shared<FakeGalleryImageCache>();
  std::shared_ptr<FakeGalleryImageLoader> loader_ = std::make_shared<FakeGalleryImageLoader>();
  std::shared_ptr<GalleryView> gallery_;
  std::shared_ptr<GalleryPresenter> presenter_;
};

}  // namespace velmora::testing
