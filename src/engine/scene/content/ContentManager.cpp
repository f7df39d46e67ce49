/*
 * Runs content requests as operations that Poll advances step by step. Begin ties an Operation to
 * the state its caller receives and puts it in operations_. A load goes from the catalogue lookup
 * to FetchMissing, which queues the packages the cache lacks, and then to Acquire, which hands out
 * an AssetSlot shared by the loads of the same asset. Poll steps the operations first, then the
 * downloads, then the load queue, so operations see what those two finished at the next Poll.
 * Abandon gives back an operation's downloads and slot references.
 */
#include "engine/scene/content/ContentManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include "engine/core/Crypto.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/scene/content/ContentExceptions.h"
#include "engine/scene/content/ContentLoaderRegistry.h"
#include "engine/scene/content/ContentNames.h"

namespace engine {

namespace {

using Job = ContentDownloadQueue::Job;
using JobPtr = std::shared_ptr<Job>;

// Local assets load on the main thread; a frame spends at most this long on
// them (and always loads at least one), so that a large batch keeps the
// frame loop and its progress reports going.
constexpr std::chrono::milliseconds kLoadBudgetPerFrame{8};
// Files whose loaders read off the main thread are read this many at most in
// one go, on the main thread and up to kMaxReadThreads more (never more than
// the machine has cores).
constexpr std::size_t kReadBatch = 32;
constexpr std::size_t kMaxReadThreads = 6;

// Given as the reason to downloads and operations that Shutdown ends, and to operations begun
// after it.
const char* const kShutdownText = "The content system stopped: the engine is shutting down.";

// Bytes of a set of downloads: a finished one counts its whole size, a
// running one what arrived (never more than the announced size).
void MeasureJobs(const std::vector<JobPtr>& jobs, std::int64_t& downloaded, std::int64_t& total) {
  for (const auto& job : jobs) {
    bool finished = job->state == ContentDownloadQueue::State::Succeeded;
    // Without an announced size a running job counts as 0 of 0 and enters the totals once it has
    // succeeded. With 100 bytes announced and 120 arrived, a running job still counts as 100.
    std::int64_t size = job->expectedBytes > 0 ? job->expectedBytes : (finished ? job->downloadedBytes : 0);
    total += size;
    downloaded += finished ? size : std::min(job->downloadedBytes, size);
  }
}

// The result points into `jobs`, so it must not be used after that vector is cleared. Null when no
// job has failed.
const JobPtr* FirstFailed(const std::vector<JobPtr>& jobs) {
  for (const auto& job : jobs) {
    if (job->state == ContentDownloadQueue::State::Failed) return &job;
  }
  return nullptr;
}

// True for an empty list, which lets content without packages, or with its packages cached, go on
// in the same step.
bool AllSucceeded(const std::vector<JobPtr>& jobs) {
  return std::all_of(jobs.begin(), jobs.end(),
                     [](const JobPtr& job) { return job->state == ContentDownloadQueue::State::Succeeded; });
}

// Keeps the first of the packages with equal name, URL and hash. Three locations that share one
// package of 10 MB count as 10 MB, not 30, and ask for one download.
std::vector<ContentPackage> DistinctPackages(const std::vector<ResourceLocation>& locations) {
  std::vector<ContentPackage> packages;
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& location : locations) {
    for (const auto& package : location.Dependencies) {
      if (seen.insert({package.Name, package.Url + "#" + package.Hash}).second) packages.push_back(package);
    }
  }
  return packages;
}

}  // namespace

// ---------------------------------------------------------------------------
// Operations

class ContentManager::Operation {
 public:
  explicit Operation(std::string name) : name_(std::move(name)) {}
  virtual ~Operation() = default;

  const std::string& Name() const { return name_; }

  // One step; true once the operation has completed.
  virtual bool Step(ContentManager& manager) = 0;
  // Lets go of what the operation holds (downloads it waits for, asset
  // references). May run more than once, and after completion.
  virtual void Abandon(ContentManager&) {}

  // Held while the operation runs; dropped when it ends, so that handles,
  // not the system, keep a finished operation's state.
  StatePtr state;
  // Set when the operation completes, is released or meets the shutdown. Poll skips an ended
  // operation and then drops it from the list.
  bool ended = false;

 protected:
  // Gives true, as Step does for a completed operation, so a step can end with `return
  // Succeed(...)`. A failure completes the operation too, so Fail gives true as well.
  bool Succeed(detail::ContentResult result) {
    // The local copy keeps the state object alive until its Succeed returns, even if `state` is
    // reset in the meantime.
    auto keep = state;
    keep->Succeed(std::move(result));
    return true;
  }
  // Failures other than unknown keys are logged as warnings unless the
  // operation logged them itself.
  bool Fail(std::exception_ptr error, detail::ContentResult partial = {}, bool log = true) {
    if (log && !InvalidKeyException::IsInvalidKey(error)) {
      Debug::LogWarning("Content operation '" + name_ + "' failed: " + Debug::DescribeException(error));
    }
    auto keep = state;
    keep->Fail(std::move(error), std::move(partial));
    return true;
  }
  // For exception objects. Pass them as their concrete type, since that is the type the
  // exception_ptr stores and IsInvalidKey looks for. An exception_ptr as argument picks the
  // overload above, because a plain function wins over a template on an equal match, so it is not
  // wrapped twice.
  template <class E>
  bool Fail(E error) {
    return Fail(std::make_exception_ptr(std::move(error)));
  }

 private:
  std::string name_;
};

class ContentManager::InitOperation : public ContentManager::Operation {
 public:
  InitOperation() : Operation("Initialize") {}
  bool Step(ContentManager& manager) override {
    // Returns at once here, because Poll initialises the system before it steps operations.
    manager.EnsureInitialized();
    return Succeed({});
  }
};

class ContentManager::LocateOperation : public ContentManager::Operation {
 public:
  LocateOperation(std::string key, std::optional<std::type_index> type)
      : Operation("LoadResourceLocations(" + key + ")"), key_(std::move(key)), type_(type) {}
  // A key without entries succeeds with an empty list, unlike the size, download and load
  // operations, which fail with an InvalidKeyException.
  bool Step(ContentManager& manager) override { return Succeed(manager.Locate(key_, type_)); }

 private:
  std::string key_;
  std::optional<std::type_index> type_;
};

// Answers in one step and queues no download: it adds up the announced sizes of the packages the
// cache lacks. With packages of 10, 20 and 30 bytes, of which the second is cached, the answer is
// 40.
class ContentManager::DownloadSizeOperation : public ContentManager::Operation {
 public:
  explicit DownloadSizeOperation(std::string key) : Operation("GetDownloadSize(" + key + ")"), key_(std::move(key)) {}
  bool Step(ContentManager& manager) override {
    // No type is given, so entries of every type under the key count.
    auto locations = manager.Locate(key_, std::nullopt);
    if (locations.empty()) return Fail(InvalidKeyException(key_, {}));
    std::int64_t size = 0;
    for (const auto& package : DistinctPackages(locations)) {
      if (!manager.cache_.IsCached(package)) size += package.Size;
    }
    return Succeed(size);
  }

 private:
  std::string key_;
};

// Only brings packages into the cache; it acquires no slot and loads no asset. The first step
// looks the key up and asks for the packages, and that step and the later ones measure the jobs
// until one has failed or all have succeeded.
class ContentManager::DownloadOperation : public ContentManager::Operation {
 public:
  explicit DownloadOperation(std::string key)
      : Operation("DownloadDependencies(" + key + ")"), key_(std::move(key)) {}

  bool Step(ContentManager& manager) override {
    if (!started_) {
      started_ = true;
      auto locations = manager.Locate(key_, std::nullopt);
      if (locations.empty()) return Fail(InvalidKeyException(key_, {}));
      jobs_ = manager.FetchMissing(DistinctPackages(locations));
    }
    std::int64_t downloaded = 0;
    std::int64_t total = 0;
    MeasureJobs(jobs_, downloaded, total);
    state->SetDownload(downloaded, total);
    state->SetPercent(state->Download().Percent());
    // One failed package fails the whole operation without waiting for the rest. Leaving the jobs
    // then also gives up the ones still under way, which go on only if another operation waits for
    // them.
    if (auto* failed = FirstFailed(jobs_)) {
      // Copied first, because Leave clears the vector that `failed` points into.
      auto error = (*failed)->error;
      manager.Leave(jobs_);
      return Fail(ContentException("Cannot download the content of '" + key_ + "': " + error));
    }
    if (!AllSucceeded(jobs_)) return false;
    manager.Leave(jobs_);
    return Succeed({});
  }

  // Leave empties jobs_, so a call after completion finds nothing left to give back.
  void Abandon(ContentManager& manager) override { manager.Leave(jobs_); }

 private:
  std::string key_;
  bool started_ = false;
  std::vector<JobPtr> jobs_;
};

// One loaded (or loading) asset, shared by every operation that holds it.
struct ContentManager::AssetSlot {
  // A slot leaves Queued at most once, when the load queue reaches it; Loaded and Failed are
  // final.
  enum class Phase { Queued, Loaded, Failed };

  // The slot's key in slots_, kept so that ReleaseSlot can find the entry.
  std::string key;
  ResourceLocation location;
  Phase phase = Phase::Queued;
  // Set when the slot becomes Loaded and taken out again when the last reference goes.
  std::shared_ptr<Object> asset;
  std::string error;
  // The number of AssetRequests that hold the slot. At zero ReleaseSlot destroys the asset, and
  // the load queue passes over a slot still waiting.
  int references = 0;
  // Single-asset loads holding it, for releasing by the asset itself.
  std::vector<std::weak_ptr<detail::ContentOperationState>> owners;
};

// One location of a load operation: its packages, then its asset.
struct ContentManager::AssetRequest {
  explicit AssetRequest(ResourceLocation where) : location(std::move(where)) {}

  ResourceLocation location;
  std::vector<JobPtr> jobs;
  // Null until the packages are there, and null again after a failure. On a done request a slot
  // therefore means a loaded asset.
  std::shared_ptr<AssetSlot> slot;
  bool started = false;
  bool done = false;
  std::exception_ptr error;
  std::int64_t downloaded = 0;
  std::int64_t total = 0;

  // True once done (loaded, or failed with `error`).
  bool Step(ContentManager& manager) {
    if (done) return true;
    if (!started) {
      started = true;
      jobs = manager.FetchMissing(location.Dependencies);
    }
    if (!slot) {
      downloaded = total = 0;
      MeasureJobs(jobs, downloaded, total);
      if (auto* failed = FirstFailed(jobs)) {
        return Finish(manager, "Cannot download the content of '" + location.PrimaryKey + "': " + (*failed)->error);
      }
      if (!AllSucceeded(jobs)) return false;
      // The jobs are no longer needed, as the asset is read from the file and not from the job.
      // `downloaded` and `total` keep the values just measured, so the finished download stays in
      // the operation's sums.
      manager.Leave(jobs);
      slot = manager.Acquire(location);
    }
    // A slot that another request had loaded before completes this one at once. A new slot is
    // still Queued here and gets its turn when Poll runs the load queue after the operations.
    switch (slot->phase) {
      case AssetSlot::Phase::Queued:
        return false;
      case AssetSlot::Phase::Failed:
        return Finish(manager, slot->error);
      case AssetSlot::Phase::Loaded:
        done = true;
        return true;
    }
    return false;
  }

  bool Finish(ContentManager& manager, const std::string& failure) {
    // The exception must be made before Abandon: `failure` may refer to the error text inside the
    // slot, which can be destroyed together with it.
    error = std::make_exception_ptr(ContentException(failure));
    Abandon(manager);
    return true;
  }

  // Gives back whatever the request holds at this point, be it downloads or a slot. Both are
  // cleared, so a second call cannot give up the same reference again, and `done` keeps a later
  // Step from starting anew.
  void Abandon(ContentManager& manager) {
    manager.Leave(jobs);
    if (slot) manager.ReleaseSlot(slot);
    slot.reset();
    done = true;
  }

  // Downloading fills the first nine tenths and loading the rest. At 50 of 200 bytes the result is
  // 0.9 * 0.25 = 0.225; a request waiting for its asset gives 0.9, and a finished or failed one 1.
  // Without known sizes it stays 0 until there is a slot.
  float Progress() const {
    if (done) return 1.0f;
    if (slot) return 0.9f;
    return total > 0 ? 0.9f * static_cast<float>(static_cast<double>(downloaded) / total) : 0.0f;
  }
};

// LoadAssetAsync (one asset: the first location of a key, or a given
// location) and LoadAssetsAsync (every location of a key).
class ContentManager::LoadOperation : public ContentManager::Operation {
 public:
  struct Options {
    std::string key;
    // When set, it takes the place of the catalogue lookup and `key` is not used.
    std::optional<ResourceLocation> location;
    std::type_index type = typeid(Object);
    // Only for the text of an InvalidKeyException; the matching goes by `type`.
    std::string typeName;
    bool all = false;
    AssetCallback each;
    // Read only when `all` is set. True gives up the loaded assets when one fails; false keeps
    // them and reports the failure together with a partial list.
    bool releaseOnFailure = true;
  };

  // The name is built before `options` is moved into options_, because a base class is initialised
  // before the members.
  explicit LoadOperation(Options options)
      : Operation(std::string(options.all ? "LoadAssets(" : "LoadAsset(") +
                  (options.location ? options.location->PrimaryKey : options.key) + ")"),
        options_(std::move(options)) {}

  bool Step(ContentManager& manager) override {
    if (!located_) {
      located_ = true;
      std::vector<ResourceLocation> locations;
      if (options_.location) {
        // A given location must fit the type asked for as well. If it does not, the list stays
        // empty and the load fails like one with an unknown key.
        if (ContentLoaderRegistry::Instance().Matches(options_.location->ResourceType, options_.type)) {
          locations.push_back(*options_.location);
        }
      } else {
        locations = manager.Locate(options_.key, options_.type);
      }
      if (locations.empty()) {
        auto key = options_.location ? options_.location->PrimaryKey : options_.key;
        return Fail(InvalidKeyException(std::move(key), options_.typeName));
      }
      // A single load takes the first location in catalogue order, in which Locate puts the remote
      // catalogue's entries ahead of the built-in ones.
      if (!options_.all) locations.resize(1);
      for (auto& location : locations) requests_.emplace_back(std::move(location));
    }

    bool allDone = true;
    float progress = 0.0f;
    std::int64_t downloaded = 0;
    std::int64_t total = 0;
    // Requests are stepped even after one has failed, so the downloads and loads of a batch
    // proceed side by side and the outcome is decided once they are done.
    for (std::size_t i = 0; i < requests_.size(); ++i) {
      auto& request = requests_[i];
      bool wasDone = request.done;
      if (!request.Step(manager)) allDone = false;
      // Comparing with wasDone makes the callback run once per asset, in the step in which it
      // became ready. Failed requests have no slot and are not reported.
      if (!wasDone && request.done && request.slot && options_.each) {
        // A copy, since a callback that releases the operation resets request.slot while the
        // pointer is still in use.
        auto asset = request.slot->asset;
        try {
          options_.each(asset);
        } catch (...) {
          // An exception from the callback is logged and does not stop the load.
          Debug::LogException(std::current_exception());
        }
        // The callback may have released this operation.
        if (ended) return true;
      }
      progress += request.Progress();
      downloaded += request.downloaded;
      total += request.total;
    }
    state->SetDownload(downloaded, total);
    // The mean over the requests, each with the same weight whatever its size: one done and one
    // waiting for its asset give (1 + 0.9) / 2 = 0.95. requests_ cannot be empty here, because an
    // empty lookup has failed above.
    state->SetPercent(progress / static_cast<float>(requests_.size()));
    if (!allDone) return false;

    std::exception_ptr error;
    for (const auto& request : requests_) {
      // Keeps the first error in the order of the locations, which need not be the first that
      // happened.
      if (request.error && !error) error = request.error;
    }
    if (!options_.all) {
      auto& request = requests_.front();
      // The failed request has already given back its jobs and slot in its own Finish.
      if (error) return Fail(error);
      // Lets Release(asset) find this load. Loads of a whole key are not entered, so they cannot
      // be released through one of their assets.
      request.slot->owners.push_back(state);
      return Succeed(request.slot->asset);
    }
    if (error && options_.releaseOnFailure) {
      Abandon(manager);
      return Fail(error);
    }
    std::vector<std::shared_ptr<Object>> assets;
    // A failed location leaves a null, so the list keeps the length and order of the locations: if
    // the second of three failed, it is {first, null, third}.
    for (const auto& request : requests_) assets.push_back(request.slot ? request.slot->asset : nullptr);
    // Nothing is abandoned here: the slots that did load stay referenced until the caller releases
    // the operation.
    if (error) return Fail(error, std::move(assets));
    return Succeed(std::move(assets));
  }

  void Abandon(ContentManager& manager) override {
    for (auto& request : requests_) request.Abandon(manager);
  }

 private:
  Options options_;
  bool located_ = false;
  std::vector<AssetRequest> requests_;
};

// CheckForCatalogUpdates and UpdateCatalogs: the remote catalogue's digest,
// then (for an update to a new digest) the document itself.
class ContentManager::CatalogOperation : public ContentManager::Operation {
 public:
  CatalogOperation(bool update, std::vector<std::string> catalogIds)
      : Operation(update ? "UpdateCatalogs" : "CheckForCatalogUpdates"), update_(update), ids_(std::move(catalogIds)) {}

  bool Step(ContentManager& manager) override {
    const auto& url = manager.settings_.remoteCatalogUrl;
    // An empty list of ids asks for every catalogue. Only the remote one can change, so without
    // its URL, or when the ids leave it out, the answer is an empty list.
    bool asksRemote = ids_.empty() || std::find(ids_.begin(), ids_.end(), kRemoteCatalogId) != ids_.end();
    if (url.empty() || !asksRemote) return Succeed(std::vector<std::string>{});
    if (!hashJob_) {
      hashJob_ = manager.FetchText(manager.RemoteCatalogHashUrl());
      return false;
    }
    if (!hashJob_->IsFinished()) return false;
    // An empty hash_ marks the digest as not yet examined. Later steps find it filled and go on to
    // the document.
    if (hash_.empty()) {
      if (hashJob_->state == ContentDownloadQueue::State::Failed) {
        return Error(manager, "Cannot check for content catalogue updates: " + hashJob_->error);
      }
      // Trimmed and lowered because the comparisons of digests here are exact: a line break at the
      // end or capital letters would count as a difference.
      hash_ = text::ToLower(text::Trim(hashJob_->text));
      if (!content_names::IsSha256Hex(hash_)) {
        return Error(manager, "The content catalogue digest at " + manager.RemoteCatalogHashUrl() +
                                  " is not a SHA-256 digest; the catalogue stays as it was.");
      }
      // remoteHash_ is set only together with a remote catalogue, so while there is none a valid
      // digest counts as a change.
      bool changed = hash_ != manager.remoteHash_;
      if (!update_ || !changed) {
        return Succeed(changed ? std::vector<std::string>{kRemoteCatalogId} : std::vector<std::string>{});
      }
      documentJob_ = manager.FetchText(url);
      return false;
    }
    if (!documentJob_->IsFinished()) return false;
    if (documentJob_->state == ContentDownloadQueue::State::Failed) {
      return Error(manager, "Cannot update the content catalogue: " + documentJob_->error);
    }
    const auto& document = documentJob_->text;
    // Checked on the text as received, before it is parsed. A document that was replaced between
    // the two downloads fails here as well, since hash_ belongs to the earlier one.
    if (crypto::Sha256Hex(std::string_view(document)) != hash_) {
      return Error(manager, "The content catalogue at " + url +
                                " does not match its digest; the catalogue stays as it was.");
    }
    std::shared_ptr<ContentCatalog> catalog;
    try {
      catalog = ContentCatalog::Parse(document, kRemoteCatalogId);
    } catch (const std::exception& e) {
      return Error(manager, "The content catalogue at " + url + " cannot be read (" + e.what() +
                                "); the catalogue stays as it was.");
    }
    std::string storeError;
    // A failed store does not fail the update: the new catalogue is still put to use in this run.
    if (!manager.cache_.StoreRemoteCatalog(document, hash_, storeError)) {
      Debug::LogError("The updated content catalogue cannot be kept for the next start: " + storeError);
    }
    // Lookups from here on use the new catalogue, while loads that have already located their
    // content go on with their own copies of the locations. The digest changes along with it, as
    // the next check compares against it.
    manager.remoteCatalog_ = std::move(catalog);
    manager.remoteHash_ = hash_;
    Abandon(manager);
    return Succeed(std::vector<std::string>{kRemoteCatalogId});
  }

  void Abandon(ContentManager& manager) override {
    // documentJob_ is null when only the digest was fetched. The reset makes a second call find
    // nothing to leave.
    for (auto* job : {&hashJob_, &documentJob_}) {
      if (*job) manager.downloads_.Leave(*job);
      job->reset();
    }
  }

 private:
  // Logs the message as an error and passes false for `log`, so that Fail does not log the same
  // failure again as a warning.
  bool Error(ContentManager& manager, const std::string& message) {
    Debug::LogError(message);
    Abandon(manager);
    return Fail(std::make_exception_ptr(ContentException(message)), {}, false);
  }

  bool update_;
  std::vector<std::string> ids_;
  JobPtr hashJob_;
  JobPtr documentJob_;
  std::string hash_;
};

// ---------------------------------------------------------------------------
// The manager

std::shared_ptr<ContentManager> ContentManager::Create() {
  auto manager = std::make_shared<ContentManager>();
  // The quit handler holds the manager weakly, so the subscription alone does not keep it alive.
  std::weak_ptr<ContentManager> weak = manager;
  manager->quitting_ = Runtime::Current().Quitting().Add([weak] {
    if (auto alive = weak.lock()) alive->Shutdown();
  });
  return manager;
}

ContentManager::ContentManager() = default;

ContentManager::~ContentManager() {
  // Running operations and their states refer to each other until they end.
  for (auto& operation : operations_) operation->state.reset();
}

void ContentManager::Configure(ContentSettings settings) {
  // EnsureInitialized takes the cache folder and the catalogues from the settings once, so
  // settings that came later would only partly take effect.
  if (initialized_) {
    Debug::LogWarning("The content system is already initialised; its settings stay as they are.");
    return;
  }
  settings_ = std::move(settings);
}

// Creates the state the caller gets and queues the operation. No step is taken here; the first
// comes with a Poll.
ContentManager::StatePtr ContentManager::Begin(std::shared_ptr<Operation> operation) {
  auto state = std::make_shared<detail::ContentOperationState>(operation->Name());
  operation->state = state;
  std::weak_ptr<ContentManager> manager = weak_from_this();
  // The action holds the operation, which keeps a finished load's slots reachable after
  // operations_ has dropped it. The manager is held weakly, so a handle released after the manager
  // is gone only marks the operation.
  state->SetReleaseAction([operation, manager] {
    // Set before Abandon, so that a step in progress can tell that its operation was released by
    // its own callback.
    operation->ended = true;
    if (auto alive = manager.lock()) operation->Abandon(*alive);
  });
  // After shutdown the operation is not queued. Its state is reset to undo the cycle of operation
  // and state, and the caller gets a state that has already failed.
  if (shuttingDown_) {
    operation->ended = true;
    operation->state.reset();
    state->Fail(std::make_exception_ptr(ContentException(kShutdownText)));
    return state;
  }
  operations_.push_back(std::move(operation));
  return state;
}

ContentManager::StatePtr ContentManager::Initialize() { return Begin(std::make_shared<InitOperation>()); }

ContentManager::StatePtr ContentManager::CheckForCatalogUpdates() {
  // False ends the operation after the digests are compared; the empty list stands for every
  // catalogue.
  return Begin(std::make_shared<CatalogOperation>(false, std::vector<std::string>{}));
}

ContentManager::StatePtr ContentManager::UpdateCatalogs(std::vector<std::string> catalogIds) {
  return Begin(std::make_shared<CatalogOperation>(true, std::move(catalogIds)));
}

ContentManager::StatePtr ContentManager::LoadResourceLocations(std::string key, std::optional<std::type_index> type) {
  return Begin(std::make_shared<LocateOperation>(std::move(key), type));
}

ContentManager::StatePtr ContentManager::LoadAsset(std::string key, std::type_index type, std::string typeName) {
  LoadOperation::Options options;
  options.key = std::move(key);
  options.type = type;
  options.typeName = std::move(typeName);
  return Begin(std::make_shared<LoadOperation>(std::move(options)));
}

ContentManager::StatePtr ContentManager::LoadAsset(ResourceLocation location, std::type_index type,
                                                   std::string typeName) {
  LoadOperation::Options options;
  options.location = std::move(location);
  options.type = type;
  options.typeName = std::move(typeName);
  return Begin(std::make_shared<LoadOperation>(std::move(options)));
}

ContentManager::StatePtr ContentManager::LoadAssets(std::string key, std::type_index type, std::string typeName,
                                                    AssetCallback each, bool releaseDependenciesOnFailure) {
  LoadOperation::Options options;
  options.key = std::move(key);
  options.type = type;
  options.typeName = std::move(typeName);
  options.all = true;
  options.each = std::move(each);
  options.releaseOnFailure = releaseDependenciesOnFailure;
  return Begin(std::make_shared<LoadOperation>(std::move(options)));
}

ContentManager::StatePtr ContentManager::GetDownloadSize(std::string key) {
  return Begin(std::make_shared<DownloadSizeOperation>(std::move(key)));
}

ContentManager::StatePtr ContentManager::DownloadDependencies(std::string key, bool autoReleaseHandle) {
  auto state = Begin(std::make_shared<DownloadOperation>(std::move(key)));
  state->SetAutoRelease(autoReleaseHandle);
  return state;
}

bool ContentManager::Release(const std::shared_ptr<Object>& asset) {
  if (asset) {
    for (auto& [key, slot] : slots_) {
      if (slot->asset != asset) continue;
      // Goes from the newest load to the oldest and releases one that is still held. An asset
      // loaded by three LoadAsset calls takes three calls of Release.
      for (auto it = slot->owners.rbegin(); it != slot->owners.rend(); ++it) {
        auto owner = it->lock();
        if (owner && !owner->IsReleased()) {
          // Releasing can run ReleaseSlot, which may erase this entry from slots_. The return
          // right after it keeps the loops from using iterators that are no longer valid.
          owner->Release();
          return true;
        }
      }
    }
  }
  Debug::LogWarning("Release: '" + (asset ? asset->GetName() : std::string("null")) +
                    "' was not loaded by a single-asset load that is still held.");
  return false;
}

std::vector<std::shared_ptr<const IResourceLocator>> ContentManager::Locators() const {
  std::vector<std::shared_ptr<const IResourceLocator>> locators;
  // The order is the order of precedence in Locate: the remote catalogue, then the built-in ones
  // as they were read.
  if (remoteCatalog_) locators.push_back(remoteCatalog_);
  locators.insert(locators.end(), builtInCatalogs_.begin(), builtInCatalogs_.end());
  return locators;
}

// Counts assets and not their holders: one asset held by five loads counts once, and queued or
// failed slots do not count.
std::size_t ContentManager::LoadedAssetCount() const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& entry) {
    return entry.second->phase == AssetSlot::Phase::Loaded;
  }));
}

// --- initialisation and catalogues ---

void ContentManager::EnsureInitialized() {
  if (initialized_) return;
  // Set before the work, so that a catalogue that cannot be read is reported once and not tried
  // again at every Poll.
  initialized_ = true;
  auto& runtime = Runtime::Current();
  // Must come before the catalogues, because LoadCachedRemoteCatalog reads through cache_.
  cache_ = ContentCache(settings_.cacheFolder.empty() ? runtime.PersistentDataPath() / "content"
                                                      : settings_.cacheFolder);
  LoadBuiltInCatalogs();
  if (!settings_.remoteCatalogUrl.empty()) LoadCachedRemoteCatalog();
}

void ContentManager::LoadBuiltInCatalogs() {
  const auto& path = settings_.builtInCatalogPath;
  if (!Resources::IsSafePath(path)) {
    Debug::LogError("The built-in content catalogue path '" + path + "' is not a resource path.");
    return;
  }
  auto& runtime = Runtime::Current();
  // The order matters: for an address and type listed under both roots, the assets folder comes
  // before the generated assets.
  const std::pair<std::filesystem::path, const char*> roots[] = {{runtime.AssetsPath(), kBuiltInCatalogId},
                                                                 {runtime.GeneratedAssetsPath(), kGeneratedCatalogId}};
  // A catalogue that cannot be read or parsed is logged and left out; the rest are still read.
  auto readCatalog = [this](const std::filesystem::path& file, const std::string& id) {
    auto document = files::ReadAllText(file);
    if (!document) {
      Debug::LogError("The content catalogue " + file.string() + " cannot be read.");
      return;
    }
    try {
      builtInCatalogs_.push_back(ContentCatalog::Parse(*document, id));
    } catch (const std::exception& e) {
      Debug::LogError("The content catalogue " + file.string() + " cannot be read: " + e.what());
    }
  };
  for (const auto& [root, id] : roots) {
    // Joined to an empty root, the path would be relative to the working directory.
    if (root.empty()) continue;
    auto file = root / (path + ".json");
    std::error_code ec;
    // With an error_code the check gives false instead of throwing. A root without a main
    // catalogue is passed over quietly, and its folder of further ones is still looked at.
    if (std::filesystem::is_regular_file(file, ec)) readCatalog(file, id);
    // Further catalogues of the same root, one per generator, in a folder
    // beside the main one ("content/catalog.d/*.json"), read in name order.
    auto folder = root / (path + ".d");
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::vector<std::filesystem::path> extra;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
      if (item.is_regular_file(ec) && item.path().extension() == ".json") extra.push_back(item.path());
    }
    // Directory iteration has no defined order, and the order of reading decides which catalogue
    // wins for an address listed twice.
    std::sort(extra.begin(), extra.end());
    // A file "trees.json" gets the root's id followed by ":trees", which tells the catalogues of
    // one root apart.
    for (const auto& more : extra) readCatalog(more, std::string(id) + ":" + more.stem().string());
  }
  if (builtInCatalogs_.empty()) Debug::LogWarning("No built-in content catalogue was found at '" + path + "'.");
}

void ContentManager::LoadCachedRemoteCatalog() {
  auto document = cache_.ReadRemoteCatalog();
  if (!document) return;
  auto hash = cache_.ReadRemoteCatalogHash();
  // When the two do not belong together, remoteHash_ stays as it is, so the next check sees a
  // change and an update fetches the document anew.
  if (!hash || crypto::Sha256Hex(std::string_view(*document)) != *hash) {
    Debug::LogError("The cached remote content catalogue does not match its digest; it is not used until the next update.");
    return;
  }
  try {
    remoteCatalog_ = ContentCatalog::Parse(*document, kRemoteCatalogId);
    remoteHash_ = *hash;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("The cached remote content catalogue cannot be read (") + e.what() +
                    "); it is not used until the next update.");
  }
}

std::string ContentManager::RemoteCatalogHashUrl() const {
  if (!settings_.remoteCatalogHashUrl.empty()) return settings_.remoteCatalogHashUrl;
  const auto& url = settings_.remoteCatalogUrl;
  // The query or fragment is set aside and put back at the end: "a/catalog.json?v=2" becomes
  // "a/catalog.hash?v=2". Without one, `end` is the length of the URL.
  auto end = std::min(url.find_first_of("?#"), url.size());
  auto slash = url.rfind('/', end);
  auto dot = url.rfind('.', end);
  // A dot counts as the start of an extension only after the last slash. In "a.b/catalog" it
  // belongs to the folder, so the result is "a.b/catalog.hash".
  auto stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : end;
  return url.substr(0, stem) + ".hash" + url.substr(end);
}

std::vector<ResourceLocation> ContentManager::Locate(const std::string& key,
                                                     const std::optional<std::type_index>& type) const {
  // An address listed by more than one catalogue is found in the first
  // (the remote catalogue overrides the built-in one).
  std::vector<ResourceLocation> found;
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& locator : Locators()) {
    std::vector<ResourceLocation> locations;
    locator->Locate(key, type, locations);
    for (auto& location : locations) {
      // Address and type together make an entry: "a" as text and "a" as texture are both kept,
      // while a second "a" as text from a later catalogue is dropped.
      if (seen.insert({location.PrimaryKey, location.ResourceType}).second) found.push_back(std::move(location));
    }
  }
  return found;
}

// --- downloads ---

std::vector<JobPtr> ContentManager::FetchMissing(const std::vector<ContentPackage>& packages) {
  std::vector<JobPtr> jobs;
  for (const auto& package : packages) {
    // Cached packages get no job, so the result may be shorter than `packages`, or empty.
    if (cache_.IsCached(package)) continue;
    auto job = std::make_shared<Job>();
    // Keyed by the file in the cache and not by the URL, so requests for the same cache file share
    // one download.
    job->key = "package:" + cache_.PackageFile(package).string();
    job->url = package.Url;
    job->file = cache_.StagingFile(package);
    job->timeoutSeconds = settings_.packageTimeoutSeconds;
    job->expectedBytes = package.Size;
    // Naming cache_ in the lambdas would capture `this`. With a copy the callbacks do not depend
    // on how long the manager lives.
    auto cache = cache_;
    job->finish = [cache, package](Job& done) { return cache.Commit(package, done.error); };
    job->discard = [cache, package] { cache.Discard(package); };
    // Fetch may give back another job that is already under way for the key, so its result is kept
    // and not the job made here.
    jobs.push_back(downloads_.Fetch(std::move(job)));
  }
  return jobs;
}

std::shared_ptr<Job> ContentManager::FetchText(const std::string& url) {
  auto job = std::make_shared<Job>();
  job->key = "text:" + url;
  job->url = url;
  job->timeoutSeconds = settings_.catalogTimeoutSeconds;
  return downloads_.Fetch(std::move(job));
}

void ContentManager::Leave(std::vector<JobPtr>& jobs) {
  for (auto& job : jobs) downloads_.Leave(job);
  // Cleared so that one wait is not left twice, which would take away the share of another
  // operation waiting for the same download.
  jobs.clear();
}

// --- assets ---

std::shared_ptr<ContentManager::AssetSlot> ContentManager::Acquire(const ResourceLocation& location) {
  auto key = location.ResourceType + "|" + location.ProviderId + "|" + location.InternalId;
  // The package file is part of the key for remote content, so the same InternalId in another
  // package file gets a slot of its own and not the asset already loaded.
  if (location.ProviderId == ResourceLocation::kRemoteProvider && !location.Dependencies.empty()) {
    key += "|" + cache_.PackageFile(location.Dependencies.front()).string();
  }
  auto& slot = slots_[key];
  // Only a new slot is queued, so a slot enters the load queue once. One that exists is shared as
  // it is, whether waiting, loaded or failed.
  if (!slot) {
    slot = std::make_shared<AssetSlot>();
    slot->key = key;
    slot->location = location;
    loadQueue_.push_back(slot);
  }
  // Must be matched by one ReleaseSlot, which AssetRequest::Abandon sees to.
  ++slot->references;
  return slot;
}

void ContentManager::ReleaseSlot(const std::shared_ptr<AssetSlot>& slot) {
  if (--slot->references > 0) return;
  auto it = slots_.find(slot->key);
  // A slot given up before its turn stays in loadQueue_, where its count of zero makes it pass
  // unloaded. If the key is asked for again meanwhile, Acquire makes and queues a new slot.
  if (it != slots_.end() && it->second == slot) slots_.erase(it);
  // An asset nothing holds any more is unloaded, as the engine does.
  if (auto asset = std::exchange(slot->asset, nullptr)) Object::DestroyImmediate(asset);
}

void ContentManager::RunLoadQueue() {
  auto start = std::chrono::steady_clock::now();
  bool loadedAny = false;
  while (!loadQueue_.empty()) {
    // The time is checked between loads and does not cut one short, and a batch of reads counts as
    // one load. With loads of 3 ms, three run in a frame: they start at 0, 3 and 6 ms, and at 9
    // the loop ends.
    if (loadedAny && std::chrono::steady_clock::now() - start >= kLoadBudgetPerFrame) break;
    loadedAny = true;
    // The loads at the head of the queue whose files can be read off the
    // main thread go together; any other load goes alone.
    std::vector<ReadJob> reads;
    while (!loadQueue_.empty() && reads.size() < kReadBatch) {
      auto slot = loadQueue_.front();
      if (slot->references > 0) {
        auto loader = ContentLoaderRegistry::Instance().Find(slot->location.ResourceType);
        // A slot whose loader is missing or works on the main thread stays at the head and ends
        // the batch. It goes to LoadSlot once the reads before it are finished, which keeps the
        // order of the queue.
        if (!loader || !loader->ReadsOffMainThread()) break;
        ReadJob read;
        read.slot = slot;
        read.loader = std::move(loader);
        // On false LocateFile has already marked the slot as failed, so it just leaves the queue.
        if (LocateFile(*slot, read.file)) reads.push_back(std::move(read));
      }
      loadQueue_.pop_front();
    }
    if (!reads.empty()) {
      ReadInParallel(reads);
      for (auto& read : reads) FinishRead(read);
      continue;
    }
    // The queue can run empty without a read when its last slots were given up or had no file.
    if (loadQueue_.empty()) break;
    auto slot = loadQueue_.front();
    loadQueue_.pop_front();
    if (slot->references > 0) LoadSlot(*slot);
  }
}

// False comes only from FailSlot, so the caller need not report anything further.
bool ContentManager::LocateFile(AssetSlot& slot, std::filesystem::path& file) {
  const auto& location = slot.location;
  if (location.ProviderId == ResourceLocation::kLocalProvider) {
    auto found = Resources::Locate(location.InternalId, {""});
    if (!found) return FailSlot(slot, "the file '" + location.InternalId + "' is not among the assets");
    file = *found;
    return true;
  }
  if (location.Dependencies.empty() || !cache_.IsCached(location.Dependencies.front())) {
    return FailSlot(slot, "its package is not in the content cache");
  }
  // The asset is read from the first dependency; the others are not looked at here.
  file = cache_.PackageFile(location.Dependencies.front());
  return true;
}

// Puts the address in front of the reason, so callers pass the reason alone. The false it gives
// lets LocateFile fail the slot and return in one statement.
bool ContentManager::FailSlot(AssetSlot& slot, std::string error) {
  slot.phase = AssetSlot::Phase::Failed;
  slot.error = "Cannot load '" + slot.location.PrimaryKey + "': " + std::move(error);
  return false;
}

void ContentManager::CompleteSlot(AssetSlot& slot, const std::filesystem::path& file, std::shared_ptr<Object> asset,
                                  const std::string& error) {
  // The asset alone decides: an error text that comes along with an asset is ignored.
  if (!asset) {
    FailSlot(slot, file.string() + ": " + (error.empty() ? std::string("the loader gave nothing") : error));
    return;
  }
  slot.asset = std::move(asset);
  slot.phase = AssetSlot::Phase::Loaded;
}

void ContentManager::LoadSlot(AssetSlot& slot) {
  auto loader = ContentLoaderRegistry::Instance().Find(slot.location.ResourceType);
  if (!loader) {
    FailSlot(slot, "no loader is registered for the content type '" + slot.location.ResourceType + "'");
    return;
  }
  std::filesystem::path file;
  if (!LocateFile(slot, file)) return;
  std::string error;
  std::shared_ptr<Object> asset;
  try {
    asset = loader->Load(slot.location, file, AssetName(slot), error);
  } catch (const std::exception& e) {
    // `asset` is still null after a throw, so CompleteSlot fails this slot with the exception's
    // text and the queue goes on.
    error = e.what();
  }
  CompleteSlot(slot, file, std::move(asset), error);
}

std::string ContentManager::AssetName(const AssetSlot& slot) {
  // The file name without its folder and last extension: "images/a.b.png" gives "a.b".
  return std::filesystem::path(slot.location.InternalId).stem().string();
}

void ContentManager::ReadInParallel(std::vector<ReadJob>& reads) {
  // The names are made before the threads start.
  for (auto& read : reads) read.name = AssetName(*read.slot);
  // Each thread takes the next read until none is left; the main thread
  // works too and waits for the others, so the batch ends in this frame.
  std::atomic<std::size_t> next{0};
  auto work = [&reads, &next] {
    // fetch_add gives an index to one thread only, so no two threads write to the same ReadJob and
    // no lock is needed.
    for (std::size_t i = next.fetch_add(1); i < reads.size(); i = next.fetch_add(1)) {
      auto& read = reads[i];
      // No exception may leave the function, since one that escapes a thread ends the process;
      // hence the second catch for other types.
      try {
        read.finish = read.loader->Read(read.slot->location, read.file, read.name);
      } catch (const std::exception& e) {
        read.error = e.what();
      } catch (...) {
        read.error = "the read failed";
      }
    }
  };
  unsigned cores = std::thread::hardware_concurrency();
  // The calling thread takes a share, so one fewer than the reads or cores is enough: 5 reads on 4
  // cores give min(4, 6, 3) = 3 helpers. When the number of cores is unknown it is reported as 0,
  // and the calling thread reads alone.
  std::size_t helpers = std::min<std::size_t>({reads.size() - 1, kMaxReadThreads, cores > 1 ? cores - 1 : 0});
  // A jthread joins when it is destroyed, so the function does not return before the helpers are
  // done. Declared after `next` and `work`, the vector is destroyed before them, while the counter
  // the threads use still exists.
  std::vector<std::jthread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
}

void ContentManager::FinishRead(ReadJob& read) {
  auto& slot = *read.slot;
  std::string error = std::move(read.error);
  std::shared_ptr<Object> asset;
  // No finish step means that Read threw, in which case `error` holds the reason, or that it
  // returned an empty one.
  if (read.finish) {
    try {
      asset = read.finish(error);
    } catch (const std::exception& e) {
      error = e.what();
    }
  } else if (error.empty()) {
    error = "the loader read nothing";
  }
  CompleteSlot(slot, read.file, std::move(asset), error);
}

// --- frames and shutdown ---

void ContentManager::Poll() {
  // With nothing to do Poll returns before it initialises, so the catalogues are not read until
  // there is a request.
  if (shuttingDown_ || (operations_.empty() && loadQueue_.empty() && downloads_.RunningCount() == 0)) return;
  EnsureInitialized();
  // Steps run over a copy, because a callback may begin another operation and so grow operations_
  // during the loop. The new one takes its first step at the next Poll.
  auto operations = operations_;
  for (auto& operation : operations) {
    if (operation->ended) continue;
    // The result replaces `ended`, which is why LoadOperation::Step gives true after a callback
    // has released the operation.
    operation->ended = operation->Step(*this);
  }
  for (auto& operation : operations_) {
    // Breaks the cycle of operation and state, leaving a finished operation to whoever holds its
    // state.
    if (operation->ended) operation->state.reset();
  }
  std::erase_if(operations_, [](const auto& operation) { return operation->ended; });
  // Coming after the operations, these two take up in the same call what the steps have just asked
  // for.
  downloads_.Poll();
  RunLoadQueue();
}

void ContentManager::Shutdown() {
  // Set first, so that requests made while the failures below are reported fail in Begin and are
  // not queued.
  shuttingDown_ = true;
  downloads_.AbortAll(kShutdownText);
  // The list is moved out, so the loop does not walk operations_ while failing states run.
  auto operations = std::move(operations_);
  operations_.clear();
  for (auto& operation : operations) {
    auto state = std::move(operation->state);
    if (operation->ended || !state) continue;
    operation->ended = true;
    // Abandon comes before Fail, so the downloads and slots are given back by the time the caller
    // sees the failure.
    operation->Abandon(*this);
    state->Fail(std::make_exception_ptr(ContentException(kShutdownText)));
  }
  // Drops the loads that were not made yet. Assets of finished loads stay in their slots until
  // their handles are released.
  loadQueue_.clear();
}

}  // namespace engine
