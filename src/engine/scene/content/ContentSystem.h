#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/content/AsyncOperationHandle.h"
#include "engine/scene/content/ContentExceptions.h"
#include "engine/scene/content/ContentSettings.h"
#include "engine/scene/content/IContentLoader.h"
#include "engine/scene/content/IResourceLocator.h"
#include "engine/scene/content/ResourceLocation.h"

namespace engine {

// The engine's content system: assets listed in content catalogues, loaded
// by address or label through operation handles, with downloadable packages
// kept in a cache.
//
//   co_await engine::ContentSystem::InitializeAsync().Task();
//   engine::ContentSystem::SetMaxConcurrentWebRequests(64);
//
//   auto size = engine::ContentSystem::GetDownloadSizeAsync("voice_en");
//   co_await size.Task();
//   if (size.Result() > 0) {
//     auto download = engine::ContentSystem::DownloadDependenciesAsync("voice_en");
//     while (!download.IsDone()) { Show(download.GetDownloadStatus()); co_await engine::Yield(); }
//     download.Release();
//   }
//
//   auto clips = engine::ContentSystem::LoadAssetsAsync<engine::AudioClip>("voice_en");
//   co_await clips.Task();
//   ... clips.Result() ...
//   clips.Release();        // the clips are unloaded when nothing else holds them
//
// Keys are addresses or labels, compared exactly. A load asks for an engine
// type (TextAsset, Texture2D, AudioClip, or a registered loader's type) and
// finds only entries of that type; a key with no such entry fails with
// InvalidKeyException. Loading one asset by a label takes the label's first
// entry. Loads of one entry share one asset, counted per operation: it is
// destroyed when the last operation holding it is released.
//
// Every call needs a current runtime and the main thread. Operations advance
// once per frame (EarlyUpdate) and never complete inside the call that
// started them; any operation initialises the system first when that has
// not happened. The system belongs to the runtime: a new runtime starts
// with a fresh one, and a runtime that shuts down fails what is still
// running.
class ContentSystem {
 public:
  // --- set-up ---
  // Applies at initialisation (a later call is refused with a warning).
  static void Configure(ContentSettings settings);
  static ContentSettings Settings();
  // Reads the built-in catalogues and, when a remote catalogue is set, its
  // cached copy; it does not touch the network. Calls after the first
  // complete too, at once.
  static AsyncOperationHandle<void> InitializeAsync();
  static bool IsInitialized();
  // Web requests the system runs at once (catalogues and packages); the rest
  // wait in order. 64 unless set; at least 1.
  static int MaxConcurrentWebRequests();
  static void SetMaxConcurrentWebRequests(int limit);
  // Adds a loader for a type word (replacing the one registered for it) for
  // the whole process.
  static void RegisterLoader(std::shared_ptr<IContentLoader> loader);

  // --- catalogues ---
  // The identifiers of catalogues with an update: "remote" when the remote
  // catalogue's digest differs from the one in use; empty without a remote
  // catalogue. An unreachable server or a bad digest fails the operation
  // with an error in the log.
  static AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates();
  // Downloads the updates of the given catalogues (empty: every one with an
  // update) and puts them in use; the result lists the catalogues updated.
  // A document that does not match its digest or cannot be read fails the
  // operation with an error in the log, and the catalogues stay as they were.
  static AsyncOperationHandle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> catalogIds = {});
  // The catalogues in search order; empty before initialisation.
  static std::vector<std::shared_ptr<const IResourceLocator>> ResourceLocators();

  // --- locating and loading ---
  // The locations under a key for an engine type (none: any type). Finding
  // nothing succeeds with an empty list.
  static AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(
      std::string key, std::optional<std::type_index> type = std::nullopt);
  template <class T>
  static AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(std::string key) {
    return LoadResourceLocationsAsync(std::move(key), std::type_index(typeid(T)));
  }

  template <class T>
  static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(std::string key) {
    return AsyncOperationHandle<std::shared_ptr<T>>(StartLoad(std::move(key), typeid(T)));
  }
  template <class T>
  static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const ResourceLocation& location) {
    return AsyncOperationHandle<std::shared_ptr<T>>(StartLoad(location, typeid(T)));
  }
  // Every asset of type T under the key, in catalogue order. `each` runs for
  // each asset as it becomes ready. When one fails, the operation fails;
  // with releaseDependenciesOnFailure the others are released and the result
  // is empty, otherwise it holds them (null for the failed ones) until
  // released.
  template <class T>
  static AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
      std::string key, std::function<void(const std::shared_ptr<T>&)> each = {},
      bool releaseDependenciesOnFailure = true) {
    std::function<void(const std::shared_ptr<Object>&)> untyped;
    if (each) untyped = [each = std::move(each)](const std::shared_ptr<Object>& asset) {
      each(std::dynamic_pointer_cast<T>(asset));
    };
    return AsyncOperationHandle<std::vector<std::shared_ptr<T>>>(
        StartLoadAll(std::move(key), typeid(T), std::move(untyped), releaseDependenciesOnFailure));
  }

  // --- downloads ---
  // Bytes of the key's packages (of every entry under it) that are not in
  // the cache yet, as the catalogue declares them. An unknown key fails with
  // InvalidKeyException.
  static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(std::string key);
  // Downloads the key's packages that are not in the cache, with progress in
  // GetDownloadStatus. With autoReleaseHandle the operation releases itself
  // once it has completed and its awaiters have resumed.
  static AsyncOperationHandle<void> DownloadDependenciesAsync(std::string key, bool autoReleaseHandle = false);

  // --- release ---
  template <class T>
  static void Release(const AsyncOperationHandle<T>& handle) {
    handle.Release();
  }
  // Releases the newest single-asset load that gave this asset; a warning
  // when none holds it.
  static void Release(const std::shared_ptr<Object>& asset);

  // --- state, for diagnostics and tests ---
  static std::size_t LoadedAssetCount();
  static std::size_t RunningWebRequestCount();
  static std::size_t QueuedWebRequestCount();
  // Where downloaded packages are kept (after initialisation).
  static std::filesystem::path CacheFolder();

 private:
  static std::shared_ptr<detail::ContentOperationState> StartLoad(std::string key, const std::type_info& type);
  static std::shared_ptr<detail::ContentOperationState> StartLoad(const ResourceLocation& location,
                                                                  const std::type_info& type);
  static std::shared_ptr<detail::ContentOperationState> StartLoadAll(
      std::string key, const std::type_info& type, std::function<void(const std::shared_ptr<Object>&)> each,
      bool releaseDependenciesOnFailure);
};

}  // namespace engine
