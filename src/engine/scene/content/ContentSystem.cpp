/*
 * Static front of the content system: calls fetch the current runtime's manager through Manager
 * and forward to it, while loader registration goes straight to the registry. Operations come back
 * as shared states, which the public calls wrap in typed handles and the StartLoad functions
 * return bare. The hook set up in Slot then polls the manager in EarlyUpdate, which is what moves
 * those operations forward.
 */
#include "engine/scene/content/ContentSystem.h"

#include <stdexcept>
#include <typeindex>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/scene/content/ContentLoaderRegistry.h"
#include "engine/scene/content/ContentManager.h"

namespace engine {

namespace {

std::shared_ptr<ContentManager>& Slot();

// The current runtime's content system, made on first use; its first use
// under a runtime hooks the runtime's EarlyUpdate phase.
ContentManager& Manager() {
  // Checked before Slot is touched, since the manager is stored per runtime.
  if (!Runtime::HasCurrent()) throw std::logic_error("The content system needs a running engine.");
  auto& manager = Slot();
  // manager is a reference into the runtime's storage, so this assignment keeps the new manager
  // for later calls.
  if (!manager) manager = ContentManager::Create();
  return *manager;
}

std::shared_ptr<ContentManager>& Slot() {
  return RuntimeLocal<std::shared_ptr<ContentManager>>::Get(FramePhase::EarlyUpdate,
                                                          [](std::shared_ptr<ContentManager>& manager) {
                                                            // The slot is empty until Manager fills it, and
                                                            // stays empty if Create throws, so the hook has to
                                                            // allow for null.
                                                            if (manager) manager->Poll();
                                                          });
}

// How a type is named in an invalid-key failure: the catalogue's type word
// of its loader.
std::string TypeName(const std::type_info& type) {
  return ContentLoaderRegistry::Instance().TypeNameFor(std::type_index(type));
}

}  // namespace

// Call this before starting an operation, because the first one initialises the system and fixes
// the settings.
void ContentSystem::Configure(ContentSettings settings) { Manager().Configure(std::move(settings)); }
// Returned by value, so the caller's copy doesn't depend on the manager's lifetime.
ContentSettings ContentSystem::Settings() { return Manager().Settings(); }

AsyncOperationHandle<void> ContentSystem::InitializeAsync() {
  return AsyncOperationHandle<void>(Manager().Initialize());
}

// Even a plain query goes through Manager: it creates the manager on first use and throws when no
// runtime is current.
bool ContentSystem::IsInitialized() { return Manager().IsInitialized(); }
int ContentSystem::MaxConcurrentWebRequests() { return Manager().Downloads().Limit(); }
// The limit belongs to this manager's download queue, so another runtime's queue keeps its own.
void ContentSystem::SetMaxConcurrentWebRequests(int limit) { Manager().Downloads().SetLimit(limit); }

void ContentSystem::RegisterLoader(std::shared_ptr<IContentLoader> loader) {
  // Doesn't go through Manager, so its check for a running engine doesn't apply and no manager is
  // created.
  ContentLoaderRegistry::Instance().Register(std::move(loader));
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates() {
  return AsyncOperationHandle<std::vector<std::string>>(Manager().CheckForCatalogUpdates());
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::UpdateCatalogs(std::vector<std::string> catalogIds) {
  return AsyncOperationHandle<std::vector<std::string>>(Manager().UpdateCatalogs(std::move(catalogIds)));
}

std::vector<std::shared_ptr<const IResourceLocator>> ContentSystem::ResourceLocators() {
  return Manager().Locators();
}

AsyncOperationHandle<std::vector<ResourceLocation>> ContentSystem::LoadResourceLocationsAsync(
    std::string key, std::optional<std::type_index> type) {
  return AsyncOperationHandle<std::vector<ResourceLocation>>(Manager().LoadResourceLocations(std::move(key), type));
}

AsyncOperationHandle<std::int64_t> ContentSystem::GetDownloadSizeAsync(std::string key) {
  return AsyncOperationHandle<std::int64_t>(Manager().GetDownloadSize(std::move(key)));
}

AsyncOperationHandle<void> ContentSystem::DownloadDependenciesAsync(std::string key, bool autoReleaseHandle) {
  // A state that releases itself on completion reports status None and no error afterwards. With
  // autoReleaseHandle set, read the outcome in a completion callback, which runs before that
  // release.
  return AsyncOperationHandle<void>(Manager().DownloadDependencies(std::move(key), autoReleaseHandle));
}

// The manager's bool is dropped here, so a caller can't tell from this call whether a load held
// the asset.
void ContentSystem::Release(const std::shared_ptr<Object>& asset) { Manager().Release(asset); }

std::size_t ContentSystem::LoadedAssetCount() { return Manager().LoadedAssetCount(); }
std::size_t ContentSystem::RunningWebRequestCount() { return Manager().Downloads().RunningCount(); }
std::size_t ContentSystem::QueuedWebRequestCount() { return Manager().Downloads().QueuedCount(); }
std::filesystem::path ContentSystem::CacheFolder() { return Manager().Cache().Root(); }

std::shared_ptr<detail::ContentOperationState> ContentSystem::StartLoad(std::string key, const std::type_info& type) {
  // Moving key is fine beside TypeName(type), which reads just the type, so the order in which the
  // arguments are evaluated doesn't matter.
  return Manager().LoadAsset(std::move(key), type, TypeName(type));
}

std::shared_ptr<detail::ContentOperationState> ContentSystem::StartLoad(const ResourceLocation& location,
                                                                        const std::type_info& type) {
  // LoadAsset takes the location by value, so the caller's object needn't outlive this call.
  return Manager().LoadAsset(location, type, TypeName(type));
}

std::shared_ptr<detail::ContentOperationState> ContentSystem::StartLoadAll(
    std::string key, const std::type_info& type, std::function<void(const std::shared_ptr<Object>&)> each,
    bool releaseDependenciesOnFailure) {
  // The callback moves on into the manager and may run in a later frame, so whatever it captures
  // must still be alive then.
  return Manager().LoadAssets(std::move(key), type, TypeName(type), std::move(each), releaseDependenciesOnFailure);
}

}  // namespace engine
