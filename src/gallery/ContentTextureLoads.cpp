/*
 * Keeps the load operations themselves, since releasing an operation is what lets its texture go.
 * LoadAsync starts an operation and, after the wait, either puts it in the bounded store or
 * releases it. Two loads of one key may overlap; the first to succeed is kept and the later one
 * answers with its texture.
 */
#include "gallery/ContentTextureLoads.h"

#include <exception>

#include "engine/core/OperationCanceledException.h"
#include "engine/scene/content/ContentSystem.h"

namespace velmora {

std::shared_ptr<engine::Texture2D> ContentTextureLoads::Held(const std::string& key) const {
  const auto* found = operations_.Find(key);
  if (!found) return nullptr;
  const auto& handle = *found;
  if (!handle.IsValid() || handle.Status() != engine::AsyncOperationStatus::Succeeded) return nullptr;
  auto texture = handle.Result();
  // A texture destroyed elsewhere counts as not held, so a new load can take the place of its
  // entry.
  return engine::IsAlive(texture) ? texture : nullptr;
}

void ContentTextureLoads::ReleaseAll(std::vector<Operations::Entry> entries) {
  for (auto& entry : entries) {
    if (entry.value.IsValid()) entry.value.Release();
  }
}

engine::Task<ContentTextureLoads::Outcome> ContentTextureLoads::LoadAsync(std::string key,
                                                                        engine::CancellationToken token, Spare spare) {
  Outcome outcome;
  auto operation = engine::ContentSystem::LoadAssetAsync<engine::Texture2D>(key);
  try {
    auto texture = co_await operation.Task();
    token.ThrowIfCancellationRequested();
    if (operation.Status() != engine::AsyncOperationStatus::Succeeded || !engine::IsAlive(texture)) {
      // Nothing was thrown on this path, so `error` stays empty and the null texture alone tells
      // of the failure.
      operation.Release();
      co_return outcome;
    }
    // Another load of the same key may have finished meanwhile: one
    // operation per key, the later one goes.
    if (auto held = Held(key)) {
      // `kept` stays false, so the caller knows the texture belongs to the other load.
      operation.Release();
      outcome.texture = std::move(held);
      co_return outcome;
    }
    // Counted as 4 bytes per pixel whatever the texture's format: 1920 x 1080 gives 8,294,400. The
    // casts come first so that the product is computed in std::size_t.
    const std::size_t bytes = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4;
    auto gone = operations_.Put(key, operation, bytes, spare);
    for (const auto& entry : gone) {
      // An entry replaced under the same key is released below too, but not listed as a key that
      // made room.
      if (entry.key != key) outcome.released.push_back(entry.key);
    }
    ReleaseAll(std::move(gone));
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
  auto taken = operations_.Take(key);
  if (!taken) return false;
  taken->value.Release();
  return true;
}

void ContentTextureLoads::Clear() { ReleaseAll(operations_.TakeAll()); }

}  // namespace velmora
