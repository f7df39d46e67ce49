/*
 * Fills a store of preview textures that TryGet answers from. PreloadAllAsync first has
 * IsAvailableAsync look up one sample key and does nothing if it is not found; otherwise it walks
 * the list outward from the centre, passing over loads that fail. The probe's answer is shared by
 * later preloads until Clear.
 */
#include "gallery/ContentGalleryImageLoader.h"

#include <algorithm>
#include <exception>

#include "engine/core/OperationCanceledException.h"
#include "engine/scene/content/ContentSystem.h"
#include "gallery/GalleryImageKeys.h"

namespace velmora {

bool ContentGalleryImageLoader::TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) {
  std::string key = GalleryImageKeys::PreviewImageKey(entry);
  auto held = key.empty() ? nullptr : loads_.Held(key);
  if (!held) return false;
  texture = std::move(held);
  return true;
}

engine::Task<void> ContentGalleryImageLoader::PreloadAllAsync(GalleryCatalogResultPtr result,
                                                              std::vector<GalleryEntry> entries, int centre,
                                                              engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  // `result` is only tested for null. The walk uses `entries`, owned by this coroutine, so the
  // reference given to the probe stays valid while it waits.
  if (!result || entries.empty()) co_return;
  if (!co_await IsAvailableAsync(entries, token)) co_return;
  const int count = static_cast<int>(entries.size());
  // In a list of 5, a centre of 9 becomes 4 and -1 becomes 0. The list must not be empty here, or
  // the range would be inverted.
  centre = std::clamp(centre, 0, count - 1);
  int loads = 0;
  for (int position : GalleryImageKeys::IndicesByDistance(count, centre)) {
    token.ThrowIfCancellationRequested();
    std::string key = GalleryImageKeys::PreviewImageKey(&entries[static_cast<std::size_t>(position)]);
    if (key.empty() || loads_.Held(key)) continue;
    // The outcome is ignored: a key that failed is not held, so the next preload tries it again.
    co_await loads_.LoadAsync(key, token);
    // Counts loads, not positions, so skipped entries cost no frame: 30 loads wait after the 12th
    // and the 24th.
    if (++loads >= kLoadsPerFrame) {
      loads = 0;
      co_await engine::Yield();
    }
  }
}

engine::Task<bool> ContentGalleryImageLoader::IsAvailableAsync(const std::vector<GalleryEntry>& entries,
                                                               engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (available_) co_return *available_;
  std::string key;
  for (const auto& entry : entries) {
    key = GalleryImageKeys::PreviewImageKey(&entry);
    if (!key.empty()) break;
  }
  if (key.empty()) {
    // Remembered without asking the content system, so ProbeCount does not change.
    available_ = false;
    co_return false;
  }
  ++probes_;
  auto operation = engine::ContentSystem::LoadResourceLocationsAsync<engine::Texture2D>(key);
  try {
    auto locations = co_await operation.Task();
    token.ThrowIfCancellationRequested();
    // Comes after the cancellation check, so a cancelled probe leaves no answer and the next
    // preload asks again.
    available_ = operation.Status() == engine::AsyncOperationStatus::Succeeded && !locations.empty();
  } catch (const engine::OperationCanceledException&) {
    if (operation.IsValid()) operation.Release();
    throw;
  } catch (const std::exception&) {
    available_ = false;
  }
  if (operation.IsValid()) operation.Release();
  co_return *available_;
}

void ContentGalleryImageLoader::Clear() {
  loads_.Clear();
  // Lets the next preload probe again. A preload already running is not stopped by Clear; only its
  // token ends it.
  available_.reset();
}

}  // namespace velmora
