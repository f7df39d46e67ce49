#include "gallery/ContentTextureLoads.h"

#include <exception>

#include "engine/core/OperationCanceledException.h"
#include "engine/scene/content/ContentSystem.h"

namespace velmora {

std::shared_ptr<engine::Texture2D> ContentTextureLoads::Held(const std::string& key) const {
  auto found = operations_.find(key);
  if (found == operations_.end()) return nullptr;
  const auto& handle = found->second;
  if (!handle.IsValid() || handle.Status() != engine::AsyncOperationStatus::Succeeded) return nullptr;
  auto texture = handle.Result();
  return engine::IsAlive(texture) ? texture : nullptr;
}

engine::Task<ContentTextureLoads::Outcome> ContentTextureLoads::LoadAsync(std::string key,
                                                                        engine::CancellationToken token) {
  Outcome outcome;
  auto operation = engine::ContentSystem::LoadAssetAsync<engine::Texture2D>(key);
  try {
    auto texture = co_await operation.Task();
    token.ThrowIfCancellationRequested();
    if (operation.Status() != engine::AsyncOperationStatus::Succeeded || !engine::IsAlive(texture)) {
      operation.Release();
      co_return outcome;
    }
    // Another load of the same key may have finished meanwhile: one
    // operation per key, the later one goes.
    if (auto held = Held(key)) {
      operation.Release();
      outcome.texture = std::move(held);
      co_return outcome;
    }
    auto previous = operations_.find(key);
    if (previous != operations_.end() && previous->second.IsValid()) previous->second.Release();
    operations_[key] = operation;
    outcome.texture = std::move(texture);
    outcome.kept = true;
    co_return outcome;
  } catch (const engine::OperationCanceledException&) {
    operation.Release();
    throw;
  } catch (const std::exception& e) {
    operation.Release();
    outcome.error = e.what();
    co_return outcome;
  }
}

bool ContentTextureLoads::Release(const std::string& key) {
  auto found = operations_.find(key);
  if (found == operations_.end()) return false;
  auto handle = found->second;
  operations_.erase(found);
  handle.Release();
  return true;
}

void ContentTextureLoads::Clear() {
  for (auto& [key, handle] : operations_) {
    if (handle.IsValid()) handle.Release();
  }
  operations_.clear();
}

}  // namespace velmora
