/*
 * Runs the start as a chain of awaited steps: content system, settings, language and theme, then
 * the scene, then the viewer screen, then the packages. Start wraps the chain in a guarded task,
 * and the package download is a second guarded task inside it. One cancellation token goes through
 * both and is tested after the awaits, because the component may be destroyed while a step is
 * pending. A saved viewer state is parked in members until a routine applies it.
 */
#include "root/StartupLoader.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/core/Text.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "main_viewer/MainViewerView.h"
#include "scene/regions/ContentIds.h"
#include "ui/screens/SafeRunner.h"

namespace velmora {

namespace {

// The theme a first start shows until the user chooses one.
constexpr int kStartTheme = 2;

}  // namespace

// Must run before Start, since the flow uses these services without null checks.
void StartupLoader::Construct(std::shared_ptr<ISceneLoader> sceneLoader,
                              std::shared_ptr<IContentAssetKeys> contentKeys,
                              std::shared_ptr<INavigationService> navigation,
                              std::shared_ptr<ISettingsService> settings,
                              std::shared_ptr<IViewerStateStore> viewerState, std::shared_ptr<ILogService> log,
                              std::shared_ptr<ILocalizationInitializer> localization,
                              std::shared_ptr<ThemeController> theme) {
  sceneLoader_ = std::move(sceneLoader);
  contentKeys_ = std::move(contentKeys);
  navigation_ = std::move(navigation);
  settings_ = std::move(settings);
  viewerState_ = std::move(viewerState);
  log_ = std::move(log);
  localization_ = std::move(localization);
  theme_ = std::move(theme);
}

// The blank and placeholder checks apply to the configured id; a saved id is just trimmed. A
// configured " Content_ID " is trimmed, matches the placeholder and gives the built-in id.
std::string StartupLoader::ChooseStartId(const std::optional<std::string>& savedContentId,
                                         std::string_view configuredId) {
  if (savedContentId) return engine::text::Trim(*savedContentId);
  std::string id = engine::text::Trim(configuredId);
  if (id.empty() || engine::text::EqualsIgnoreCase(id, kPlaceholderContentId)) {
    return std::string(kBuiltInStartContentId);
  }
  return id;
}

// Keeps the order in which the parts first appear. Parts "Rib.lt" and "rib.RT" are cut to "Rib"
// and "rib", which the set treats as equal, so the result holds "Rib" once.
std::string StartupLoader::DownloadContentId(std::string_view startId) {
  std::vector<std::string> parts;
  std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> seen;
  for (auto part : ContentIds::SplitContentId(startId)) {
    for (auto suffix : kStartIdSuffixes) {
      // The part must be longer than the marker, so a part that is just ".lt" stays as it is
      // instead of becoming empty.
      if (part.size() > suffix.size() &&
          engine::text::EqualsIgnoreCase(std::string_view(part).substr(part.size() - suffix.size()), suffix)) {
        part.resize(part.size() - suffix.size());
        // One marker is cut per part: "a.rt.lt" becomes "a.rt", not "a".
        break;
      }
    }
    // The set takes a copy, so the part is still whole when it is moved into the list.
    if (seen.insert(part).second) parts.push_back(std::move(part));
  }
  return engine::text::Join(parts, std::string(1, ContentIds::kPartSeparator));
}

void StartupLoader::Start() {
  cancellation_.emplace();
  auto token = cancellation_->Token();
  startTask_ = SafeRunner::RunSafeAsync([this, token] { return RunStartupAsync(token); }, "StartupLoader",
                                        std::string(kStartOperation), log_);
}

// Without a Start there is no source to cancel. The tasks are not waited for; they stop at their
// next token test.
void StartupLoader::OnDestroy() {
  if (!cancellation_) return;
  cancellation_->Cancel();
  cancellation_->Dispose();
}

engine::Task<void> StartupLoader::RunStartupAsync(engine::CancellationToken token) {
  // Holds the component across the awaits, so that members stay valid if the scene lets go of it
  // meanwhile.
  auto self = engine::KeepAlive(this);
  log_->Info("The stand-alone viewer starts");

  auto content = engine::ContentSystem::InitializeAsync();
  co_await content.Task();
  // The status is read before the handle is released.
  bool contentReady = content.Status() == engine::AsyncOperationStatus::Succeeded;
  content.Release();
  if (!contentReady) throw std::runtime_error("The content system could not be initialised.");
  token.ThrowIfCancellationRequested();

  co_await settings_->LoadSettingsAsync();
  token.ThrowIfCancellationRequested();
  // The stored language wins, then the system's; the locale table's own
  // default only stands when neither has a locale.
  co_await localization_->InitializeLocalizationAsync();
  token.ThrowIfCancellationRequested();
  if (!settings_->HasUserChosenTheme()) {
    settings_->SetTheme(kStartTheme);
    log_->Info("No theme was chosen; the start theme " + std::to_string(kStartTheme) + " is used");
  }
  // The controller read the theme before the settings were loaded.
  theme_->ApplyTheme(settings_->GetTheme());
  // Set ahead of the save below, so one save covers this flag and a start theme set above.
  settings_->SetFlagA(true);
  co_await settings_->SaveSettingsAsync();
  token.ThrowIfCancellationRequested();

  std::optional<std::string> savedContentId;
  ViewerStateSnapshot saved;
  if (viewerState_->TryLoad(saved)) {
    // Copied out first, because the next line moves the whole snapshot away.
    savedContentId = saved.ContentId;
    savedState_ = std::move(saved);
    hasSavedState_ = true;
  }
  chosenContentId_ = ChooseStartId(savedContentId, startContentId_);
  log_->Info("Opening the start content '" + chosenContentId_ + "'");

  co_await sceneLoader_->LoadAsync(SceneOpenRequest(chosenContentId_, {}, true, true, false), token);
  // The load does not look at the token after its last step.
  token.ThrowIfCancellationRequested();
  log_->Info("The start content is in the scene");

  // The screen opens before the routine starts, so the saved state meets an open viewer.
  navigation_->Open<MainViewerView>({true});
  StartCoroutine(ApplySavedStateRoutine());

  // The lambda takes the id and the token by value, so the download does not depend on this
  // coroutine's locals. Awaiting the task makes StartTask finish after the download.
  downloadTask_ = SafeRunner::RunSafeAsync([this, id = chosenContentId_, token] { return DownloadContentAsync(id, token); },
                                           "StartupLoader", std::string(kDownloadOperation), log_);
  co_await downloadTask_;
}

engine::Routine StartupLoader::ApplySavedStateRoutine() {
  co_yield nullptr;
  if (hasSavedState_) {
    // Cleared before the call, so the snapshot is applied once.
    hasSavedState_ = false;
    viewerState_->Apply(savedState_);
  }
  co_yield nullptr;
}

engine::Task<void> StartupLoader::DownloadContentAsync(std::string startId, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto keys = contentKeys_->GetAssetKeys(DownloadContentId(startId));
  std::unordered_set<std::string> handled;
  // The loop variable is a copy because it is rewritten below. Duplicates are tested after the
  // rewrite: "a:b" and "a_b" both become "a_b" and are handled once.
  for (auto key : keys) {
    token.ThrowIfCancellationRequested();
    key = engine::text::Replace(key, ":", "_");
    if (!handled.insert(key).second) continue;
    co_await DownloadKeyAsync(key, token);
  }
}

// A key passes two gates before its download starts: it must have a prefab location, and there
// must be at least one byte to fetch. Failing either ends this key quietly and the caller goes on
// to the next.
engine::Task<void> StartupLoader::DownloadKeyAsync(std::string key, engine::CancellationToken token) {
  // Only keys of scene objects are packages of the model.
  auto locations = engine::ContentSystem::LoadResourceLocationsAsync<engine::Prefab>(key);
  co_await locations.Task();
  bool loadable = locations.Status() == engine::AsyncOperationStatus::Succeeded && !locations.Result().empty();
  locations.Release();
  if (!loadable) co_return;
  token.ThrowIfCancellationRequested();

  auto size = engine::ContentSystem::GetDownloadSizeAsync(key);
  co_await size.Task();
  // A failed size query counts as 0 bytes, which skips the key below.
  std::int64_t bytes = size.Status() == engine::AsyncOperationStatus::Succeeded ? size.Result() : 0;
  size.Release();
  if (bytes < 1) co_return;
  token.ThrowIfCancellationRequested();

  log_->Info("Downloading the package '" + key + "' (" + std::to_string(bytes) + " bytes)");
  auto download = engine::ContentSystem::DownloadDependenciesAsync(key);
  // Releases the handle on the normal path and also when a cancellation throws out of the polling
  // loop. It holds a reference, so it has to be declared after the handle.
  struct ReleaseAtEnd {
    engine::AsyncOperationHandle<void>& handle;
    ~ReleaseAtEnd() { handle.Release(); }
  } release{download};
  while (!download.IsDone()) {
    token.ThrowIfCancellationRequested();
    downloadProgressChanged_.Invoke(key, download.GetDownloadStatus().Percent());
    co_await engine::Yield();
  }
  if (download.Status() == engine::AsyncOperationStatus::Succeeded) {
    // The loop ends without a report once the download is done, so listeners get the final 1.0
    // here. A failed download sends no final value.
    downloadProgressChanged_.Invoke(key, 1.0f);
    log_->Info("The package '" + key + "' is downloaded");
  } else {
    log_->Warning("The package '" + key + "' could not be downloaded");
  }
}

}  // namespace velmora
