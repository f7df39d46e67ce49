#include "gallery/ContentGalleryImageCache.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/OperationCanceledException.h"
#include "gallery/GalleryImageKeys.h"

namespace velmora {

namespace {

bool IsSmallDevice() { return engine::SystemInfo::SystemMemorySize() < ContentGalleryImageCache::kSmallDeviceMemoryMb; }

}  // namespace

ContentGalleryImageCache::ContentGalleryImageCache(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

ContentGalleryImageCache::~ContentGalleryImageCache() { StopPrefetch(); }

int ContentGalleryImageCache::Capacity() { return IsSmallDevice() ? kSmallCapacity : kCapacity; }
int ContentGalleryImageCache::PrefetchRadius() { return IsSmallDevice() ? kSmallPrefetchRadius : kPrefetchRadius; }
int ContentGalleryImageCache::RecentreDistance() { return std::max(8, PrefetchRadius() / 2); }

void ContentGalleryImageCache::Warn(std::string_view message) const {
  if (log_) log_->Warning(message);
}

bool ContentGalleryImageCache::TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) {
  std::string key = GalleryImageKeys::FullImageKey(entry);
  auto held = key.empty() ? nullptr : loads_.Held(key);
  if (!held) return false;
  texture = std::move(held);
  return true;
}

engine::Task<std::shared_ptr<engine::Texture2D>> ContentGalleryImageCache::GetAsync(GalleryCatalogResultPtr result,
                                                                                     const GalleryEntry* entry,
                                                                                     engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  std::string key = GalleryImageKeys::FullImageKey(entry);
  if (key.empty()) co_return nullptr;
  // The entry may live in a list its owner replaces while this waits.
  GalleryEntry copy = *entry;
  if (auto held = loads_.Held(key)) {
    Prefetch(result, &copy);
    co_return held;
  }
  auto texture = co_await LoadByKeyAsync(key, token, true);
  if (texture) Prefetch(result, &copy);
  co_return texture;
}

engine::Task<std::shared_ptr<engine::Texture2D>> ContentGalleryImageCache::LoadByKeyAsync(
    std::string key, engine::CancellationToken token, bool logFailures) {
  auto self = engine::KeepAlive(this);
  if (auto held = loads_.Held(key)) co_return held;
  auto outcome = co_await loads_.LoadAsync(key, token);
  if (outcome.kept) {
    // One place in the order per key: the reloaded key is the newest, and
    // its old place must not release the new operation early.
    std::erase(order_, key);
    order_.push_back(key);
    Trim();
  } else if (!outcome.texture && logFailures) {
    Warn(outcome.error.empty() ? "A gallery image could not be loaded: " + key
                               : "Loading the gallery image " + key + " failed: " + outcome.error);
  }
  co_return outcome.texture;
}

void ContentGalleryImageCache::Trim() {
  const auto capacity = static_cast<std::size_t>(Capacity());
  while (loads_.Count() > capacity && !order_.empty()) {
    std::string oldest = std::move(order_.front());
    order_.pop_front();
    loads_.Release(oldest);
  }
}

void ContentGalleryImageCache::Prefetch(GalleryCatalogResultPtr result, const GalleryEntry* entry) {
  if (!result || !entry || !result->HasEntries()) return;
  const auto& entries = result->Entries();
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const GalleryEntry& candidate) { return candidate.Index == entry->Index; });
  if (found == entries.end()) return;
  int position = static_cast<int>(found - entries.begin());
  if (prefetchCentre_ >= 0 && std::abs(prefetchCentre_ - position) <= RecentreDistance() && prefetch_ &&
      !prefetch_->IsCancellationRequested()) {
    return;
  }
  StopPrefetch();
  prefetchCentre_ = position;
  prefetch_ = std::make_unique<engine::CancellationTokenSource>();
  PrefetchAroundAsync(std::move(result), position, prefetch_->Token()).Forget();
}

engine::Task<void> ContentGalleryImageCache::PrefetchAroundAsync(GalleryCatalogResultPtr result, int centre,
                                                                  engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    const auto& entries = result->Entries();
    for (int position : GalleryImageKeys::NeighbourIndices(static_cast<int>(entries.size()), centre, PrefetchRadius())) {
      token.ThrowIfCancellationRequested();
      std::string key = GalleryImageKeys::FullImageKey(&entries[static_cast<std::size_t>(position)]);
      if (key.empty() || loads_.Held(key)) continue;
      co_await LoadByKeyAsync(key, token, false);
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    Warn(std::string("The gallery prefetch stopped: ") + e.what());
  }
}

void ContentGalleryImageCache::StopPrefetch() {
  if (prefetch_) prefetch_->Cancel();
  prefetch_.reset();
  prefetchCentre_ = -1;
}

void ContentGalleryImageCache::Clear() {
  StopPrefetch();
  loads_.Clear();
  order_.clear();
}

}  // namespace velmora
