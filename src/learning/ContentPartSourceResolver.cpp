/*
 * Resolves a part name in order of cost: scene, cache_, then a content load that concurrent
 * callers share through running_. LoadTemplateAsync moves a finished load from running_ to cache_,
 * whose handle keeps the template loaded until ReleaseExcept or the destructor releases it.
 */
#include "learning/ContentPartSourceResolver.h"

#include <typeindex>

#include "engine/scene/content/ContentSystem.h"
#include "learning/LessonSceneTree.h"

namespace velmora::learning {

ContentPartSourceResolver::ContentPartSourceResolver(std::shared_ptr<ISceneObjectRegistry> objects)
    : objects_(std::move(objects)) {}

ContentPartSourceResolver::~ContentPartSourceResolver() { ReleaseExcept({}); }

void ContentPartSourceResolver::ReleaseExcept(const std::vector<std::string>& keepNames) {
  // KeyMap ignores case, so keeping "Femur" also spares a template cached as "femur". An empty
  // list releases everything; loads still in running_ are untouched and enter cache_ when they
  // finish.
  KeyMap<bool> keep;
  for (const auto& name : keepNames) keep[name] = true;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (keep.contains(it->first)) {
      ++it;
      continue;
    }
    if (it->second.handle.IsValid()) it->second.handle.Release();
    it = cache_.erase(it);
  }
}

engine::Task<std::optional<PartSource>> ContentPartSourceResolver::ResolveAsync(std::string name,
                                                                              engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (auto root = objects_->ModelRoot()) {
    for (const auto& child : root->GetTransform()->Children()) {
      if (auto found = LessonSceneTree::FindObjectByName(child, name)) co_return PartSource{PartSource::kInScene, found};
    }
  }
  // A cached template that is no longer alive falls through to a new load, which replaces its
  // entry.
  if (auto cached = cache_.find(name); cached != cache_.end() && engine::IsAlive(cached->second.asset)) {
    co_return PartSource{PartSource::kCached, cached->second.asset};
  }
  if (!IsListed(name)) co_return std::nullopt;
  auto running = running_.find(name);
  engine::Task<std::shared_ptr<engine::Object>> load;
  if (running != running_.end() && !running->second.IsCompleted()) {
    load = running->second;
  } else {
    load = LoadTemplateAsync(name);
    // A load that completes at once has already run its erase, so storing it here would leave a
    // stale entry.
    if (!load.IsCompleted()) running_[name] = load;
  }
  auto asset = co_await load;
  // The token is checked only after the shared load, so one caller's cancellation doesn't stop it
  // for the others, and the template still gets cached.
  token.ThrowIfCancellationRequested();
  if (!asset) co_return std::nullopt;
  co_return PartSource{PartSource::kLoaded, asset};
}

bool ContentPartSourceResolver::IsListed(const std::string& name) {
  std::vector<engine::ResourceLocation> locations;
  for (const auto& locator : engine::ContentSystem::ResourceLocators()) {
    if (locator && locator->Locate(name, std::type_index(typeid(engine::Prefab)), locations)) return true;
  }
  return false;
}

engine::Task<std::shared_ptr<engine::Object>> ContentPartSourceResolver::LoadTemplateAsync(std::string name) {
  auto self = engine::KeepAlive(this);
  auto handle = engine::ContentSystem::LoadAssetsAsync<engine::Prefab>(name);
  co_await handle.Task();
  // Erased before the outcome is examined, so a failed name can be loaded again.
  running_.erase(name);
  std::shared_ptr<engine::Object> asset;
  if (handle.IsValid() && handle.Status() == engine::AsyncOperationStatus::Succeeded) {
    for (const auto& prefab : handle.Result()) {
      if (engine::IsAlive(prefab)) {
        asset = prefab;
        break;
      }
    }
  }
  if (!asset) {
    // The exception is read before Release gives up the handle that carries it.
    auto failure = handle.OperationException();
    if (handle.IsValid()) handle.Release();
    if (failure) std::rethrow_exception(failure);
    co_return nullptr;
  }
  // One operation per name: a later load of a name let go meanwhile
  // replaces the earlier one.
  auto& held = cache_[name];
  if (held.handle.IsValid()) held.handle.Release();
  held = Held{asset, handle};
  co_return asset;
}

}  // namespace velmora::learning
