/*
 * Finds an audio clip through two cache lookups before it turns to the content system. The name
 * map translates the key into an address, and a clip found or loaded there is cached under the key
 * too, so the next request ends at the first lookup. Handles of successful loads are kept in
 * held_, guarded by gate_.
 */
#include "scene/assets/AssetLoader.h"

#include <chrono>

#include "engine/core/OperationCanceledException.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/assets/AssetSource.h"

namespace velmora {

namespace {

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

AssetLoader::AssetLoader(std::shared_ptr<IAudioClipCache> cache, std::shared_ptr<IStructureNameMap> names,
                         std::shared_ptr<ILogService> log)
    : cache_(std::move(cache)), names_(std::move(names)), log_(std::move(log)) {}

engine::Task<std::shared_ptr<engine::AudioClip>> AssetLoader::LoadAsync(std::string key,
                                                                        engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (auto cached = cache_->Get(key)) co_return cached;
  std::string address = names_->Lookup(key);
  if (auto cached = cache_->Get(address)) {
    cache_->Set(key, cached);
    co_return cached;
  }
  log_->Info("Loading the clip '" + key + "' from '" + address + "'");
  auto started = std::chrono::steady_clock::now();
  auto handle = engine::ContentSystem::LoadAssetAsync<engine::AudioClip>(address);
  co_await handle.Task();
  // The token is looked at only once the load has finished; a cached clip is returned even for a
  // cancelled token.
  if (token.IsCancellationRequested()) {
    if (handle.IsValid()) handle.Release();
    throw engine::OperationCanceledException();
  }
  if (handle.Status() == engine::AsyncOperationStatus::Succeeded && handle.Result()) {
    auto clip = handle.Result();
    log_->Info("Loaded the clip '" + key + "' from '" + address + "' in " + std::to_string(MillisecondsSince(started)) +
               " ms");
    // Taken after the last await, so the lock is never held across a suspension.
    std::lock_guard lock(gate_);
    // Handles that are no longer valid are dropped here, which keeps the list from growing with
    // each load.
    std::erase_if(held_, [](const auto& held) { return !held.IsValid(); });
    held_.push_back(handle);
    // Another request may have cached the clip during the await; its entry is then kept.
    if (!cache_->Contains(address)) cache_->Set(address, clip);
    if (!cache_->Contains(key)) cache_->Set(key, clip);
    co_return clip;
  }
  auto error = handle.OperationException();
  log_->Warning("The clip '" + key + "' could not be loaded from '" + address + "' (" +
                std::to_string(MillisecondsSince(started)) + " ms): " + DescribeFailure(error));
  // The original exception goes on to the caller when there is one; otherwise a ContentException
  // stands in.
  if (error) std::rethrow_exception(error);
  throw engine::ContentException("The clip '" + key + "' could not be loaded from '" + address + "'.");
}

}  // namespace velmora
