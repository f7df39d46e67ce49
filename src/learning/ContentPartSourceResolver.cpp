#include "learning/ContentPartSourceResolver.h"

#include <typeindex>

#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "learning/LessonSceneTree.h"

namespace velmora::learning {

ContentPartSourceResolver::ContentPartSourceResolver(std::shared_ptr<ISceneObjectRegistry> objects,
                                                     std::shared_ptr<IAssetBatchLoader> assets)
    : objects_(std::move(objects)), assets_(std::move(assets)) {}

engine::Task<std::optional<PartSource>> ContentPartSourceResolver::ResolveAsync(std::string name,
                                                                              engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (auto root = objects_->ModelRoot()) {
    for (const auto& child : root->GetTransform()->Children()) {
      if (auto found = LessonSceneTree::FindObjectByName(child, name)) co_return PartSource{PartSource::kInScene, found};
    }
  }
  if (auto cached = cache_.find(name); cached != cache_.end()) co_return PartSource{PartSource::kCached, cached->second};
  if (!IsListed(name)) co_return std::nullopt;
  auto running = running_.find(name);
  engine::Task<std::shared_ptr<engine::Object>> load;
  if (running != running_.end() && !running->second.IsCompleted()) {
    load = running->second;
  } else {
    load = LoadTemplateAsync(name);
    if (!load.IsCompleted()) running_[name] = load;
  }
  auto asset = co_await load;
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
  std::shared_ptr<engine::Object> asset;
  try {
    auto loaded = co_await assets_->LoadOneAsync(name, nullptr, {});
    if (!loaded.empty()) asset = loaded.front().Asset;
  } catch (...) {
    running_.erase(name);
    throw;
  }
  if (asset) cache_[name] = asset;
  running_.erase(name);
  co_return asset;
}

}  // namespace velmora::learning
