/*
 * Walks the part sources in order and awaits each template before going on, so the result follows
 * the order of the sources. The token is checked before each source, and a cancelled call throws
 * instead of returning what it has gathered so far.
 */
#include "learning/ModelPartInstantiator.h"

namespace velmora::learning {

engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> ModelPartInstantiator::InstantiateAsync(
    std::vector<PartSource> sources, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  std::vector<std::shared_ptr<engine::GameObject>> result;
  for (const auto& source : sources) {
    token.ThrowIfCancellationRequested();
    if (source.Kind == PartSource::kInScene) {
      if (auto object = std::dynamic_pointer_cast<engine::GameObject>(source.Value)) {
        if (!object->ActiveSelf()) object->SetActive(true);
        result.push_back(object);
      }
      continue;
    }
    // A source of any other kind is skipped, so the result can be shorter than the input.
    if (source.Kind != PartSource::kCached && source.Kind != PartSource::kLoaded) continue;
    auto made = co_await assets_->InstantiateAsync({LoadedAsset{LoadedAsset::kTemplate, source.Value}}, token);
    for (const auto& object : made) {
      if (auto game = std::dynamic_pointer_cast<engine::GameObject>(object)) result.push_back(game);
    }
  }
  co_return result;
}

}  // namespace velmora::learning
