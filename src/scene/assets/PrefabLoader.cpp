/*
 * Answers a template request from the cache, from a load already running, or by starting a new
 * one, in that order. The running table lets callers share a task, and the cache takes over once
 * the load succeeds.
 */
#include "scene/assets/PrefabLoader.h"

#include "engine/scene/content/ContentSystem.h"

namespace velmora {

PrefabLoader::PrefabLoader(std::shared_ptr<IPrefabCache> cache) : cache_(std::move(cache)) {}

engine::Task<std::shared_ptr<engine::Prefab>> PrefabLoader::LoadPrefabAsync(const std::string& key,
                                                                            engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (auto cached = cache_->Get(key)) return engine::FromResult(std::move(cached));
  if (auto running = running_.find(key); running != running_.end()) return running->second;
  // The token stays behind: it is checked once on entry, so one caller's cancellation can't stop a
  // load that others share.
  auto task = LoadAsync(key);
  // A load that finished at once has already left the table.
  if (!task.IsCompleted()) running_.emplace(key, task);
  return task;
}

engine::Task<std::shared_ptr<engine::Prefab>> PrefabLoader::LoadAsync(std::string key) {
  auto self = engine::KeepAlive(this);
  // Runs on success and on exceptions alike, so a failed key leaves the table and can be asked for
  // again.
  struct LeaveTable {
    PrefabLoader* loader;
    const std::string& key;
    ~LeaveTable() { loader->running_.erase(key); }
  } leave{this, key};
  auto locations = engine::ContentSystem::LoadResourceLocationsAsync<engine::Prefab>(key);
  co_await locations.Task();
  auto found = locations.Result();
  locations.Release();
  if (found.empty()) throw engine::InvalidKeyException(key, "Prefab");
  auto load = engine::ContentSystem::LoadAssetAsync<engine::Prefab>(found.front());
  co_await load.Task();
  auto prefab = load.Result();
  // A success status with a null asset counts as a failure too, which keeps null out of the cache.
  if (load.Status() != engine::AsyncOperationStatus::Succeeded || !prefab) {
    if (auto error = load.OperationException()) std::rethrow_exception(error);
    throw engine::ContentException("The template '" + key + "' could not be loaded.");
  }
  cache_->Set(key, prefab);
  co_return prefab;
}

}  // namespace velmora
