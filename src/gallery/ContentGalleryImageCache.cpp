/*
 * Serves full-size images by key and loads the neighbours of the shown one ahead. GetAsync marks
 * its key as shown, loads it and then calls Prefetch, which starts a background walk over the
 * surrounding window. Both go through LoadByKeyAsync, so they share one store and one set of
 * limits, and the shown key and the window's keys are spared when room is made. A new walk or
 * Clear cancels the earlier walk through its token source.
 */
#include "gallery/ContentGalleryImageCache.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/OperationCanceledException.h"
#include "gallery/GalleryImageKeys.h"

namespace velmora {

namespace {

// Exactly 6144 MB already counts as a large device; 6143 does not.
bool IsSmallDevice() { return engine::SystemInfo::SystemMemorySize() < ContentGalleryImageCache::kSmallDeviceMemoryMb; }

}  // namespace

ContentGalleryImageCache::ContentGalleryImageCache(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

ContentGalleryImageCache::~ContentGalleryImageCache() { StopPrefetch(); }

int ContentGalleryImageCache::Capacity() { return IsSmallDevice() ? kSmallCapacity : kCapacity; }
std::size_t ContentGalleryImageCache::ByteLimit() { return IsSmallDevice() ? kSmallByteLimit : kByteLimit; }
int ContentGalleryImageCache::PrefetchRadius() { return IsSmallDevice() ? kSmallPrefetchRadius : kPrefetchRadius; }
// Half the radius: 24 for the small radius of 48, 36 for 72. The floor of 8 matters only for a
// radius below 16.
int ContentGalleryImageCache::RecentreDistance() { return std::max(8, PrefetchRadius() / 2); }

void ContentGalleryImageCache::Warn(std::string_view message) const {
  if (log_) log_->Warning(message);
}

// Only looks: it neither marks the image as shown nor starts a prefetch, so the spared key stays
// the one GetAsync set last. On a miss `texture` is left untouched.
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
  // Set before any wait, so a prefetch load that finishes meanwhile already spares this key.
  shownKey_ = key;
  // The entry may live in a list its owner replaces while this waits.
  GalleryEntry copy = *entry;
  if (auto held = loads_.Held(key)) {
    Prefetch(result, &copy);
    co_return held;
  }
  auto texture = (co_await LoadByKeyAsync(key, token, true)).texture;
  // The walk is moved only once the shown image is in. After a failed load an earlier walk simply
  // goes on.
  if (texture) Prefetch(result, &copy);
  co_return texture;
}

engine::Task<ContentTextureLoads::Outcome> ContentGalleryImageCache::LoadByKeyAsync(
    std::string key, engine::CancellationToken token, bool logFailures, const std::unordered_set<std::string>* spared) {
  auto self = engine::KeepAlive(this);
  if (auto held = loads_.Held(key)) {
    ContentTextureLoads::Outcome outcome;
    // `kept` stays false here, which tells the prefetch that this call added nothing and that it
    // must not release the image.
    outcome.texture = std::move(held);
    co_return outcome;
  }
  // One place in the order per key: a reloaded key is the newest. The limits
  // follow the memory report at each load.
  loads_.SetLimits({static_cast<std::size_t>(Capacity()), ByteLimit()});
  // Reads shownKey_ when room is made, not when the load starts, so an image shown meanwhile is
  // spared too. `spared` points into the calling prefetch coroutine, which waits for this load and
  // so keeps the set alive.
  auto outcome = co_await loads_.LoadAsync(key, token, [this, spared](const std::string& held) {
    return held == shownKey_ || (spared && spared->contains(held));
  });
  if (!outcome.texture && logFailures) {
    Warn(outcome.error.empty() ? "A gallery image could not be loaded: " + key
                               : "Loading the gallery image " + key + " failed: " + outcome.error);
  }
  co_return outcome;
}

void ContentGalleryImageCache::Prefetch(GalleryCatalogResultPtr result, const GalleryEntry* entry) {
  if (!result || !entry || !result->HasEntries()) return;
  const auto& entries = result->Entries();
  // Matched by Index, not by address, because GetAsync passes a copy of the entry.
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const GalleryEntry& candidate) { return candidate.Index == entry->Index; });
  if (found == entries.end()) return;
  int position = static_cast<int>(found - entries.begin());
  // With a recentre distance of 36 and a centre of 100, positions 64 to 136 change nothing and 137
  // starts a new walk. A walk that has finished still counts, since its source stays set.
  if (prefetchCentre_ >= 0 && std::abs(prefetchCentre_ - position) <= RecentreDistance() && prefetch_ &&
      !prefetch_->IsCancellationRequested()) {
    return;
  }
  // Must come before the next line, because it resets the centre to -1.
  StopPrefetch();
  prefetchCentre_ = position;
  prefetch_ = std::make_unique<engine::CancellationTokenSource>();
  // Nobody awaits this task, so the coroutine handles its own exceptions. It owns `result`, which
  // keeps the entries alive for the walk.
  PrefetchAroundAsync(std::move(result), position, prefetch_->Token()).Forget();
}

engine::Task<void> ContentGalleryImageCache::PrefetchAroundAsync(GalleryCatalogResultPtr result, int centre,
                                                                  engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    const auto& entries = result->Entries();
    // The window's keys so far, the centre's first.
    std::unordered_set<std::string> window{GalleryImageKeys::FullImageKey(&entries[static_cast<std::size_t>(centre)])};
    for (int position : GalleryImageKeys::NeighbourIndices(static_cast<int>(entries.size()), centre, PrefetchRadius())) {
      token.ThrowIfCancellationRequested();
      std::string key = GalleryImageKeys::FullImageKey(&entries[static_cast<std::size_t>(position)]);
      if (key.empty()) continue;
      // Added before the check for a held image, so that images already loaded are spared as well
      // when later neighbours need room.
      window.insert(key);
      if (loads_.Held(key)) continue;
      auto outcome = co_await LoadByKeyAsync(key, token, false, &window);
      // Room is made only from older images outside the window: when there
      // is none left, the farthest image goes again and the prefetch ends.
      if (outcome.kept && (loads_.Bytes() > ByteLimit() || loads_.Count() > static_cast<std::size_t>(Capacity()))) {
        // If all 160 kept images are spared at a capacity of 160, one more load makes 161, and
        // that newest one goes.
        loads_.Release(key);
        break;
      }
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    Warn(std::string("The gallery prefetch stopped: ") + e.what());
  }
}

void ContentGalleryImageCache::StopPrefetch() {
  // The walk has its own token and stops at its next check, so the source can be dropped at once.
  if (prefetch_) prefetch_->Cancel();
  prefetch_.reset();
  prefetchCentre_ = -1;
}

void ContentGalleryImageCache::Clear() {
  // Cancelled before the store is emptied: a prefetch load still waiting then releases itself
  // instead of filling the store again. A load waiting in GetAsync follows its caller's token and
  // is still kept when it completes.
  StopPrefetch();
  loads_.Clear();
  shownKey_.clear();
}

}  // namespace velmora
