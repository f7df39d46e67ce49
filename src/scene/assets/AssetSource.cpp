/*
 * Loads the templates behind one asset text and filters them by side. The address is tried first,
 * and the bare label only if the content system reports the key as invalid. After each await the
 * code checks whether the player still runs, and if not it releases the load and returns nothing.
 * The two free functions here also serve the other loaders.
 */
#include "scene/assets/AssetSource.h"

#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/assets/AssetKeyText.h"

namespace velmora {

std::string DescribeFailure(const std::exception_ptr& error) {
  if (!error) return "no result";
  // Rethrowing is the way to reach the message inside an exception_ptr.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// HasCurrent is tested first, so Current is called only when a runtime exists.
bool PlayerIsRunning() { return engine::Runtime::HasCurrent() && !engine::Runtime::Current().IsQuitRequested(); }

AssetSource::AssetSource(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

engine::Task<std::vector<LoadedAsset>> AssetSource::LoadAsync(std::string asset, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  auto text = AssetKeyText::Parse(asset);
  std::string address = text.Address();
  auto load = engine::ContentSystem::LoadAssetsAsync<engine::Prefab>(address);
  co_await load.Task();
  if (!PlayerIsRunning()) {
    load.Release();
    co_return std::vector<LoadedAsset>{};
  }
  if (load.Status() == engine::AsyncOperationStatus::Failed &&
      engine::InvalidKeyException::IsInvalidKey(load.OperationException()) && text.RetriesWithLabel()) {
    load.Release();
    // Changing the address too makes a later error message name the label that was tried last.
    address = text.label;
    load = engine::ContentSystem::LoadAssetsAsync<engine::Prefab>(address);
    co_await load.Task();
    if (!PlayerIsRunning()) {
      load.Release();
      co_return std::vector<LoadedAsset>{};
    }
  }
  if (load.Status() != engine::AsyncOperationStatus::Succeeded) {
    // The exception is taken from the handle before the release and used afterwards.
    auto error = load.OperationException();
    load.Release();
    log_->Error("The templates at '" + address + "' could not be loaded: " + DescribeFailure(error));
    if (error) std::rethrow_exception(error);
    throw engine::ContentException("The templates at '" + address + "' could not be loaded.");
  }
  std::vector<LoadedAsset> loaded;
  std::vector<std::string> skipped;
  for (const auto& prefab : load.Result()) {
    if (!engine::IsAlive(prefab)) continue;
    // The key still filters after the retry: "bone_upperlimb:left" may load everything under
    // "bone_upperlimb", and templates with the right suffix are then skipped.
    if (AssetKeyText::MatchesSide(prefab->GetName(), text.key)) {
      loaded.push_back({LoadedAsset::kTemplate, prefab});
    } else {
      skipped.push_back(prefab->GetName());
    }
  }
  if (!skipped.empty()) {
    log_->Info("Templates of the other side skipped for '" + asset + "': " + engine::text::Join(skipped, ", "));
  }
  co_return loaded;
}

}  // namespace velmora
