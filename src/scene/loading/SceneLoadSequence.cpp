/*
 * Runs a model load as one coroutine: region state first, then assets, objects, optional framing
 * and the final announcement, with progress and status events between the stages. Each stage hands
 * its result to the next, and an exception from any of them skips the rest. Asset reports arrive
 * through the main thread's queue, while the stage marks are raised directly, so a flag shared
 * with the queued handlers shuts out late reports. The additional load uses the same asset loader
 * and instantiator but leaves the region state, the events and the background downloads alone.
 */
#include "scene/loading/SceneLoadSequence.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"
#include "scene/regions/ContentIds.h"
#include "scene/visibility/ActiveStates.h"

namespace velmora {

SceneLoadSequence::SceneLoadSequence(std::shared_ptr<IAssetBatchLoader> assets,
                                     std::shared_ptr<IAssetInstantiator> instantiator,
                                     std::shared_ptr<IVisibilityChangeNotifier> notifier,
                                     std::shared_ptr<IRegionKeyState> keyState,
                                     std::shared_ptr<ISceneObjectRegistry> objects,
                                     std::shared_ptr<ILoadedObjectsRegistrar> registrar,
                                     std::shared_ptr<IContentAssetKeys> contentKeys,
                                     std::shared_ptr<IFocusService> focus,
                                     std::shared_ptr<ILocalizationService> localization,
                                     std::shared_ptr<IBackgroundDownloads> downloads)
    : assets_(std::move(assets)),
      instantiator_(std::move(instantiator)),
      notifier_(std::move(notifier)),
      keyState_(std::move(keyState)),
      objects_(std::move(objects)),
      registrar_(std::move(registrar)),
      contentKeys_(std::move(contentKeys)),
      focus_(std::move(focus)),
      localization_(std::move(localization)),
      downloads_(std::move(downloads)) {}

// A result equal to the key itself is treated as a missing translation, just like blank text, so
// the user never sees a raw key.
std::string SceneLoadSequence::GetStatusText(std::string_view key, std::string_view fallback) {
  std::string text = localization_->GetText(key, LocalizationNames::UiTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

void SceneLoadSequence::ApplyRegionKey(const SceneOpenRequest& request) {
  if (engine::text::IsBlank(request.ContentId())) throw std::invalid_argument("A scene load needs a content id.");
  // The current id has to be copied before the next line overwrites it. Loading the same content
  // twice in a row therefore leaves both ids equal.
  keyState_->SetPreviousContentId(keyState_->ContentId());
  keyState_->SetContentId(request.ContentId());
  keyState_->SetRegionKey(ContentIds::RegionKeyFromName(request.ContentId()));
}

engine::Task<void> SceneLoadSequence::LoadAsync(SceneOpenRequest request, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (downloads_) downloads_->PauseBackgroundDownloads();
  // A destructor does the resuming so that it also happens on an exception, including the one for
  // a blank content id just below. The raw pointer stays valid because self is declared earlier
  // and so is released later.
  struct ResumeDownloads {
    IBackgroundDownloads* downloads;
    ~ResumeDownloads() {
      if (downloads) downloads->ResumeBackgroundDownloads();
    }
  } resume{downloads_.get()};

  ApplyRegionKey(request);
  progressChanged_.Invoke(0.0f);
  statusChanged_.Invoke(GetStatusText(kAssetsStatusKey, kAssetsStatusFallback));

  auto loaded = co_await LoadAssetsStepAsync(request.ContentId(), token, 0.0f);
  std::string loadedId = request.ContentId();
  if (loaded.empty()) {
    // None of the chosen modules lies in the chosen regions (there is no
    // organ in an arm): the modules in the whole body, so that a choice
    // never opens an empty scene. The region state follows what loaded.
    std::string wholeBody = ContentIds::WholeBodyForm(loadedId);
    // An id already in its whole-body form is not loaded a second time.
    if (!wholeBody.empty() && !engine::text::EqualsIgnoreCase(wholeBody, loadedId)) {
      // With the floor at 0.85 the bar stands still during this attempt: a report of 0.5 scales to
      // 0.425 and is raised to 0.85.
      loaded = co_await LoadAssetsStepAsync(wholeBody, token, kAssetsShare);
      if (!loaded.empty()) {
        loadedId = std::move(wholeBody);
        // Only the current id and region key change here; the previous id still names the content
        // from before the request. If this attempt is empty too, the state keeps the requested id
        // and the load carries on with no assets.
        keyState_->SetContentId(loadedId);
        keyState_->SetRegionKey(ContentIds::RegionKeyFromName(loadedId));
      }
    }
  }

  progressChanged_.Invoke(kAssetsShare);
  statusChanged_.Invoke(GetStatusText(kObjectsStatusKey, kObjectsStatusFallback));
  auto created = co_await CreateObjectsStepAsync(std::move(loaded), request.NotifyAfterLoad(),
                                                 request.PreserveActiveStates(), token);

  progressChanged_.Invoke(kObjectsDone);
  statusChanged_.Invoke(GetStatusText(kFinishingStatusKey, kFinishingStatusFallback));
  if (request.FocusAfterLoad()) {
    // The new objects' bounds settle over the next frames.
    co_await engine::Yield();
    co_await engine::Yield();
    focus_->FocusSelection();
  }
  // Carries the id that really loaded, which may be the whole-body form and not the requested one.
  // Listeners hear this before progress reaches 1 and the status clears.
  modelLoaded_.Invoke(ModelLoadResult{loadedId, std::move(created), request.Payload()});

  progressChanged_.Invoke(1.0f);
  statusChanged_.Invoke(std::string());
}

engine::Task<std::vector<LoadedAsset>> SceneLoadSequence::LoadAssetsStepAsync(std::string contentId,
                                                                             engine::CancellationToken token,
                                                                             float floor) {
  auto keys = contentKeys_->GetAssetKeys(contentId);
  // Reports reach the events through the main thread's queue; one that is
  // delivered after this step has ended is out of date and dropped, so that
  // the progress never runs backwards past the later stages.
  auto stepEnded = std::make_shared<bool>(false);
  // Queued handlers hold only a weak reference, so a report still waiting neither keeps the
  // sequence alive nor touches it after it is gone.
  std::weak_ptr<SceneLoadSequence> weak = weak_from_this();
  auto progress = std::make_shared<Progress<float>>([weak, stepEnded, floor](float value) {
    auto self = weak.lock();
    if (self && !*stepEnded) self->progressChanged_.Invoke(std::max(floor, value * kAssetsShare));
  });
  auto status = std::make_shared<Progress<std::string>>([weak, stepEnded](std::string text) {
    auto self = weak.lock();
    if (self && !*stepEnded) self->statusChanged_.Invoke(text);
  });
  // Sets the flag when the coroutine's locals are destroyed, so the step also counts as ended when
  // the loader throws.
  struct EndStep {
    std::shared_ptr<bool> ended;
    ~EndStep() { *ended = true; }
  } end{stepEnded};
  co_return co_await assets_->LoadByKeysAsync(std::move(keys), progress, status, token);
}

engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> SceneLoadSequence::CreateObjectsStepAsync(
    std::vector<LoadedAsset> assets, bool notifyAfterLoad, bool preserveActiveStates, engine::CancellationToken token) {
  std::optional<ActiveStates> before;
  // Captured before anything is instantiated, so the snapshot covers only the structures that were
  // there earlier.
  if (preserveActiveStates) before = ActiveStates::Capture(objects_->AllStructures());
  auto results = co_await instantiator_->InstantiateAsync(std::move(assets), token);
  std::vector<std::shared_ptr<engine::GameObject>> created;
  for (const auto& result : results) {
    // Results that are null or not game objects are dropped; the rest keep their order.
    if (auto object = std::dynamic_pointer_cast<engine::GameObject>(result)) created.push_back(std::move(object));
  }
  // The two paths exclude each other: with preserved states the new objects are not passed to the
  // registrar.
  if (before) {
    before->Restore();
  } else {
    registrar_->Register(created);
  }
  // The shown notice depends on the request, while the visibility change is announced after every
  // successful creation.
  if (notifyAfterLoad) notifier_->NotifyStructuresShown();
  notifier_->NotifyVisibilityChanged();
  co_return created;
}

engine::Task<void> SceneLoadSequence::LoadAdditionalAsync(std::vector<std::string> assets, ProgressPtr<float> progress,
                                                          engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  // An empty list ends here without a single progress report, so a caller can't wait for 1 to
  // learn that it is done.
  if (assets.empty()) co_return;
  ReportTo(progress, 0.0f);
  // The list's own progress fills the share up to 0.9.
  ProgressPtr<float> listProgress;
  // A list report of 0.5 reaches the caller as 0.45. Without a receiver listProgress stays null,
  // because ScaledProgress calls its target unchecked.
  if (progress) listProgress = std::make_shared<ScaledProgress>(progress, 0.9f);
  auto loaded = co_await assets_->LoadListAsync(std::move(assets), listProgress, token);
  ReportTo(progress, 0.9f);
  co_await instantiator_->InstantiateAsync(std::move(loaded), token);
  ReportTo(progress, 0.98f);
  notifier_->NotifyVisibilityChanged();
  ReportTo(progress, 1.0f);
}

}  // namespace velmora
