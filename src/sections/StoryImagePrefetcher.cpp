/*
 * Loads story pictures ahead of their display through the image cache. PrefetchAsync has
 * CollectUrls reduce the configuration to distinct addresses, makes one LoadOneAsync task per
 * address, waits for them together and logs the outcome. The textures are not kept here: each load
 * hands back only whether it gave a picture.
 */
#include "sections/StoryImagePrefetcher.h"

#include <unordered_set>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "sections/SectionsTexts.h"

namespace velmora::sections {

namespace text = engine::text;

namespace {

// "/img/a.png" passes as a backend path, while "//host/a.png" is refused because it names a host
// without a scheme.
bool IsFetchable(std::string_view address) {
  if (text::StartsWith(address, "https://", text::StringComparison::OrdinalIgnoreCase) ||
      text::StartsWith(address, "http://", text::StringComparison::OrdinalIgnoreCase)) {
    return true;
  }
  return text::StartsWith(address, "/") && !text::StartsWith(address, "//");
}

}  // namespace

StoryImagePrefetcher::StoryImagePrefetcher(std::shared_ptr<IRemoteImageCache> images, std::shared_ptr<ILogService> log)
    : images_(std::move(images)), log_(std::move(log)) {}

std::vector<std::string> StoryImagePrefetcher::CollectUrls(const StoriesConfig& stories,
                                                           std::string_view languageCode) {
  std::vector<std::string> result;
  std::unordered_set<std::string, text::IgnoreCaseHash, text::IgnoreCaseEqual> seen;
  const bool russian = SectionsLanguage::IsRussianCode(text::Trim(languageCode));
  auto offer = [&](std::string_view address) {
    std::string trimmed = text::Trim(address);
    if (trimmed.empty() || !IsFetchable(trimmed)) return;
    // The set takes a copy, so the text can still be moved into the result. The first spelling
    // wins: "/A.png" followed by "/a.png" lists only "/A.png".
    if (seen.insert(trimmed).second) result.push_back(std::move(trimmed));
  };
  for (const auto& entry : stories.Entries) {
    if (!entry.Enabled) continue;
    offer(entry.ImageUrl);
    // There is no fallback to the other language: a blank variant address is simply dropped by
    // offer.
    offer(russian ? entry.Russian.ImageUrl : entry.English.ImageUrl);
  }
  return result;
}

// The parameters are taken by value so that they live in the coroutine's frame across the wait.
engine::Task<void> StoryImagePrefetcher::PrefetchAsync(StoriesConfig stories, std::string languageCode,
                                                       engine::CancellationToken token) {
  const auto addresses = CollectUrls(stories, languageCode);
  if (addresses.empty()) co_return;
  log_->Info("Prefetching " + std::to_string(addresses.size()) + " story pictures");
  const double started = engine::Time::RealtimeSinceStartup();
  std::vector<engine::Task<bool>> loads;
  loads.reserve(addresses.size());
  for (const auto& address : addresses) loads.push_back(LoadOneAsync(address, token));
  // LoadOneAsync turns a std::exception into false, so one failed picture does not end the whole
  // batch.
  const auto results = co_await engine::WhenAll(std::move(loads));
  int loaded = 0;
  for (bool ok : results) loaded += ok ? 1 : 0;
  // Seconds become whole milliseconds, cut rather than rounded: 0.2568 s is logged as 256 ms.
  const auto elapsedMs = static_cast<long long>((engine::Time::RealtimeSinceStartup() - started) * 1000.0);
  log_->Info("Story pictures prefetched: " + std::to_string(loaded) + " of " + std::to_string(addresses.size()) +
             " in " + std::to_string(elapsedMs) + " ms");
}

engine::Task<bool> StoryImagePrefetcher::LoadOneAsync(std::string address, engine::CancellationToken token) {
  try {
    token.ThrowIfCancellationRequested();
    auto texture = co_await images_->GetImageAsync(address, token);
    if (!texture) {
      log_->Warning("Story picture | prefetch | " + address + " | no picture");
      co_return false;
    }
    co_return true;
  } catch (const std::exception& error) {
    log_->Warning("Story picture | prefetch | " + address + " || " + error.what());
    co_return false;
  }
}

}  // namespace velmora::sections
