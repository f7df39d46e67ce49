/*
 * Loads groups of templates and reports how far they have come, by two routes. LoadListAsync and
 * LoadOneAsync hand each text to the asset source, which does the lookup and the side filtering.
 * LoadByKeysAsync instead resolves the texts to locations itself, starts one load per distinct
 * location and polls a shared counter once per frame. It also records the primary keys that
 * succeeded in loadedKeys_, and AreLoadedAsync later resolves its texts the same way and compares
 * against that set.
 */
#include "scene/assets/AssetBatchLoader.h"

#include <atomic>
#include <chrono>

#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/assets/AssetKeyText.h"
#include "scene/assets/AssetSource.h"
#include "scene/names/ContentLanguage.h"

namespace velmora {

namespace {

using PrefabHandle = engine::AsyncOperationHandle<std::shared_ptr<engine::Prefab>>;

void ReleaseAll(const std::vector<PrefabHandle>& loads) {
  for (const auto& load : loads) {
    if (load.IsValid()) load.Release();
  }
}

}  // namespace

AssetBatchLoader::AssetBatchLoader(std::shared_ptr<IAssetSource> source, std::shared_ptr<ILogService> log,
                                   std::shared_ptr<ISettingsService> settings,
                                   std::shared_ptr<ILocalizationService> localization)
    : source_(std::move(source)),
      log_(std::move(log)),
      settings_(std::move(settings)),
      localization_(std::move(localization)) {}

// A blank text, or the key itself coming back, counts as a missing translation and selects the
// fallback. With 3 and 12 the English fallback becomes "Loading the model: 3 of 12".
std::string AssetBatchLoader::StatusText(std::size_t done, std::size_t total) {
  std::string format = localization_->GetText(kStatusKey, LocalizationNames::UiTable);
  if (engine::text::IsBlank(format) || format == kStatusKey) {
    format = std::string(ContentLanguageCode(*settings_).starts_with("ru") ? kStatusFallbackRu : kStatusFallbackEn);
  }
  format = engine::text::Replace(format, "{0}", std::to_string(done));
  return engine::text::Replace(format, "{1}", std::to_string(total));
}

// The text is held by reference across the awaits, so the caller's string must outlive the task;
// both callers pass an element of their own keys parameter. The result is taken out of each lookup
// before that lookup is released.
engine::Task<std::vector<engine::ResourceLocation>> AssetBatchLoader::ResolveAsync(const std::string& text) {
  auto parsed = AssetKeyText::Parse(text);
  auto lookup = engine::ContentSystem::LoadResourceLocationsAsync<engine::Prefab>(parsed.Address());
  co_await lookup.Task();
  auto locations = lookup.Result();
  lookup.Release();
  if (locations.empty() && parsed.RetriesWithLabel()) {
    auto retry = engine::ContentSystem::LoadResourceLocationsAsync<engine::Prefab>(parsed.label);
    co_await retry.Task();
    locations = retry.Result();
    retry.Release();
  }
  co_return locations;
}

engine::Task<std::vector<LoadedAsset>> AssetBatchLoader::LoadByKeysAsync(std::vector<std::string> keys,
                                                                         ProgressPtr<float> progress,
                                                                         ProgressPtr<std::string> status,
                                                                         engine::CancellationToken token) {
  // Holds this object while the coroutine is suspended, since members are used after each await.
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  ReportTo(progress, 0.0f);
  auto started = std::chrono::steady_clock::now();

  // Every location once, in the order the texts find them.
  std::vector<engine::ResourceLocation> locations;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    token.ThrowIfCancellationRequested();
    auto found = co_await ResolveAsync(keys[i]);
    if (found.empty()) log_->Warning("No model template is listed under '" + AssetKeyText::Parse(keys[i]).Address() + "'");
    for (auto& location : found) {
      // Two texts may lead to the same template; the set lets the first one win, so the template
      // is neither loaded nor counted twice.
      if (seen.insert(location.PrimaryKey).second) locations.push_back(std::move(location));
    }
    // Resolving takes the first tenth of the bar: after the third of 4 texts it stands at 0.075.
    ReportTo(progress, static_cast<float>(i + 1) * 0.1f / static_cast<float>(keys.size()));
  }
  if (locations.empty()) {
    ReportTo(progress, 1.0f);
    co_return std::vector<LoadedAsset>{};
  }

  const std::size_t total = locations.size();
  ReportTo(status, StatusText(0, total));
  // Shared with the completion callbacks, so the counter still exists if one of them runs after
  // this coroutine has ended early.
  auto completed = std::make_shared<std::atomic<std::size_t>>(0);
  std::vector<PrefabHandle> loads;
  loads.reserve(total);
  for (const auto& location : locations) {
    loads.push_back(engine::ContentSystem::LoadAssetAsync<engine::Prefab>(location));
    loads.back().OnCompleted([completed](const PrefabHandle&) { completed->fetch_add(1); });
  }
  std::size_t shown = 0;
  // Quitting ends the wait as well, so loads that never complete cannot keep the loop going.
  while (completed->load() < total && PlayerIsRunning()) {
    if (token.IsCancellationRequested()) {
      // The release has to come first, because the next line leaves by exception.
      ReleaseAll(loads);
      token.ThrowIfCancellationRequested();
    }
    std::size_t done = completed->load();
    // Loading takes the share from 0.1 to 0.95: 10 of 20 templates give 0.525.
    ReportTo(progress, 0.1f + 0.85f * static_cast<float>(done) / static_cast<float>(total));
    // The status is rebuilt only when the count has changed, while progress is reported on every
    // pass.
    if (done != shown) {
      shown = done;
      ReportTo(status, StatusText(done, total));
    }
    co_await engine::Yield();
  }
  if (!PlayerIsRunning()) {
    ReleaseAll(loads);
    co_return std::vector<LoadedAsset>{};
  }

  std::vector<LoadedAsset> loaded;
  std::size_t failed = 0;
  // Loads were pushed in the order of locations, so index i names the same template in both
  // vectors. A failed load is only counted, and the rest are still returned.
  for (std::size_t i = 0; i < total; ++i) {
    auto prefab = loads[i].Result();
    if (loads[i].Status() == engine::AsyncOperationStatus::Succeeded && engine::IsAlive(prefab)) {
      loaded.push_back({LoadedAsset::kTemplate, prefab});
      loadedKeys_.insert(locations[i].PrimaryKey);
    } else {
      ++failed;
    }
  }
  if (failed > 0) log_->Warning(std::to_string(failed) + " of " + std::to_string(total) + " model templates failed to load");
  log_->Info("Loaded " + std::to_string(loaded.size()) + " model templates in " +
             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                   started)
                                .count()) +
             " ms");
  ReportTo(progress, 1.0f);
  co_return loaded;
}

engine::Task<std::vector<LoadedAsset>> AssetBatchLoader::LoadListAsync(std::vector<std::string> assets,
                                                                       ProgressPtr<float> progress,
                                                                       engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  std::vector<LoadedAsset> loaded;
  const std::size_t total = assets.size();
  std::size_t done = 0;
  // Each batch is awaited in full before the next one starts. 60 texts run as 25, 25 and 10, with
  // progress near 0.42, then 0.83, then 1.
  for (std::size_t first = 0; first < total; first += kListBatchSize) {
    token.ThrowIfCancellationRequested();
    std::vector<engine::Task<std::vector<LoadedAsset>>> batch;
    for (std::size_t i = first; i < std::min(total, first + kListBatchSize); ++i) {
      batch.push_back(source_->LoadAsync(assets[i], token));
    }
    // The share of texts done (a text may give several templates).
    done += batch.size();
    for (auto& results : co_await engine::WhenAll(std::move(batch))) {
      for (auto& result : results) loaded.push_back(std::move(result));
    }
    ReportTo(progress, total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total));
  }
  co_return loaded;
}

engine::Task<std::vector<LoadedAsset>> AssetBatchLoader::LoadOneAsync(std::string asset, ProgressPtr<float> progress,
                                                                      engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  ReportTo(progress, 0.0f);
  auto loaded = co_await source_->LoadAsync(std::move(asset), token);
  // An empty result leaves the progress at 0.
  if (!loaded.empty()) ReportTo(progress, 1.0f);
  co_return loaded;
}

// Stops at the first location that is not in loadedKeys_. Only LoadByKeysAsync fills that set, so
// templates from the other two loads do not count. A text that resolves to no location does not
// make the answer false.
engine::Task<bool> AssetBatchLoader::AreLoadedAsync(std::vector<std::string> keys, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  for (const auto& key : keys) {
    token.ThrowIfCancellationRequested();
    for (const auto& location : co_await ResolveAsync(key)) {
      if (!loadedKeys_.contains(location.PrimaryKey)) co_return false;
    }
  }
  co_return true;
}

}  // namespace velmora
