#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/content/ContentCache.h"
#include "engine/scene/content/ContentCatalog.h"
#include "engine/scene/content/ContentDownloadQueue.h"
#include "engine/scene/content/ContentOperationState.h"
#include "engine/scene/content/ContentSettings.h"
#include "engine/scene/content/IContentLoader.h"

namespace engine {

// The content system of one runtime (ContentSystem is its facade): the
// catalogues, the loaded assets with their reference counts, the running
// operations and the download queue. Operations advance in Poll, once per
// frame on the main thread; an operation started before initialisation
// initialises the system first.
class ContentManager : public std::enable_shared_from_this<ContentManager> {
 public:
  using StatePtr = std::shared_ptr<detail::ContentOperationState>;
  using AssetCallback = std::function<void(const std::shared_ptr<Object>&)>;

  // Needs a current runtime; ends its work when that runtime shuts down.
  static std::shared_ptr<ContentManager> Create();
  ContentManager();
  ~ContentManager();
  ContentManager(const ContentManager&) = delete;
  ContentManager& operator=(const ContentManager&) = delete;

  // Settings apply at initialisation; afterwards a change is refused with a
  // warning.
  void Configure(ContentSettings settings);
  const ContentSettings& Settings() const { return settings_; }
  bool IsInitialized() const { return initialized_; }
  const ContentCache& Cache() const { return cache_; }
  ContentDownloadQueue& Downloads() { return downloads_; }

  StatePtr Initialize();
  StatePtr CheckForCatalogUpdates();
  StatePtr UpdateCatalogs(std::vector<std::string> catalogIds);
  StatePtr LoadResourceLocations(std::string key, std::optional<std::type_index> type);
  StatePtr LoadAsset(std::string key, std::type_index type, std::string typeName);
  StatePtr LoadAsset(ResourceLocation location, std::type_index type, std::string typeName);
  StatePtr LoadAssets(std::string key, std::type_index type, std::string typeName, AssetCallback each,
                      bool releaseDependenciesOnFailure);
  StatePtr GetDownloadSize(std::string key);
  StatePtr DownloadDependencies(std::string key, bool autoReleaseHandle);
  // Releases the newest single-asset load that produced the asset; false
  // (with a warning) when none holds it.
  bool Release(const std::shared_ptr<Object>& asset);

  // The catalogues in search order (the remote one first); empty until
  // initialised.
  std::vector<std::shared_ptr<const IResourceLocator>> Locators() const;
  // Assets loaded and held by at least one operation.
  std::size_t LoadedAssetCount() const;
  std::size_t RunningOperationCount() const { return operations_.size(); }

  void Poll();

  // The identifiers of the catalogues.
  static constexpr const char* kBuiltInCatalogId = "builtin";
  static constexpr const char* kGeneratedCatalogId = "generated";
  static constexpr const char* kRemoteCatalogId = "remote";

 private:
  class Operation;
  class InitOperation;
  class LocateOperation;
  class LoadOperation;
  class DownloadSizeOperation;
  class DownloadOperation;
  class CatalogOperation;
  struct AssetSlot;
  struct AssetRequest;

  StatePtr Begin(std::shared_ptr<Operation> operation);
  void EnsureInitialized();
  void LoadBuiltInCatalogs();
  void LoadCachedRemoteCatalog();
  std::string RemoteCatalogHashUrl() const;
  std::vector<ResourceLocation> Locate(const std::string& key, const std::optional<std::type_index>& type) const;
  // Downloads of the packages that are not in the cache yet.
  std::vector<std::shared_ptr<ContentDownloadQueue::Job>> FetchMissing(const std::vector<ContentPackage>& packages);
  std::shared_ptr<ContentDownloadQueue::Job> FetchText(const std::string& url);
  void Leave(std::vector<std::shared_ptr<ContentDownloadQueue::Job>>& jobs);
  std::shared_ptr<AssetSlot> Acquire(const ResourceLocation& location);
  void ReleaseSlot(const std::shared_ptr<AssetSlot>& slot);
  // A load whose file is read off the main thread, and what the read gave.
  struct ReadJob {
    std::shared_ptr<AssetSlot> slot;
    std::shared_ptr<IContentLoader> loader;
    std::filesystem::path file;
    std::string name;
    IContentLoader::FinishStep finish;
    std::string error;
  };

  void RunLoadQueue();
  void LoadSlot(AssetSlot& slot);
  // The file of the slot's asset; false (the slot failed) when there is none.
  bool LocateFile(AssetSlot& slot, std::filesystem::path& file);
  bool FailSlot(AssetSlot& slot, std::string error);
  void CompleteSlot(AssetSlot& slot, const std::filesystem::path& file, std::shared_ptr<Object> asset,
                    const std::string& error);
  static std::string AssetName(const AssetSlot& slot);
  // Runs the reads on several threads and returns once all have ended.
  static void ReadInParallel(std::vector<ReadJob>& reads);
  void FinishRead(ReadJob& read);
  void Shutdown();

  ContentSettings settings_;
  ContentCache cache_;
  ContentDownloadQueue downloads_;
  bool initialized_ = false;
  bool shuttingDown_ = false;
  std::shared_ptr<ContentCatalog> remoteCatalog_;
  std::string remoteHash_;
  std::vector<std::shared_ptr<ContentCatalog>> builtInCatalogs_;
  std::vector<std::shared_ptr<Operation>> operations_;
  std::unordered_map<std::string, std::shared_ptr<AssetSlot>> slots_;
  std::deque<std::shared_ptr<AssetSlot>> loadQueue_;
  EventToken quitting_;
};

}  // namespace engine
