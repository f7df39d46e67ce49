#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "scene/regions/ContentIds.h"
#include "scene/loading/ISceneLoader.h"
#include "ui/localization/ILocalizationInitializer.h"
#include "ui/navigation/INavigationService.h"
#include "ui/theme/ThemeController.h"
#include "scene/services/IContentAssetKeys.h"
#include "viewer/state/IViewerStateStore.h"

namespace velmora {

// Starts the stand-alone viewer (a component of its scene): loads the
// settings, settles the language (the stored choice, else the system's),
// applies the theme through the scene's theme controller, opens the start content (the saved viewer state's, else the
// configured id, else the built-in one) in the scene, opens the main viewer
// and puts the saved view back one frame later, then downloads the start
// content's packages in the background, one key at a time, polled once a
// frame. Destroying the component cancels whatever still runs; failures are
// logged with the step's operation name and end the flow.
class StartupLoader : public engine::MonoBehaviour {
 public:
  // The whole body with the skeleton, joints, muscles and organs.
  static constexpr std::string_view kBuiltInStartContentId = ContentIds::kDefaultStartContentId;
  // What a scene leaves in the start id field when nobody set one.
  static constexpr std::string_view kPlaceholderContentId = "content_id";
  // The side markers cut from an id part before its packages are looked up,
  // so that a sided part's download covers both sides.
  static constexpr std::array<std::string_view, 2> kStartIdSuffixes = {".lt", ".rt"};
  static constexpr std::string_view kStartOperation = "RunStartupAsync";
  static constexpr std::string_view kDownloadOperation = "DownloadContentAsync";

  using Deps = engine::Inject<ISceneLoader, IContentAssetKeys, INavigationService, ISettingsService,
                              IViewerStateStore, ILogService, ILocalizationInitializer, ThemeController>;
  void Construct(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<IContentAssetKeys> contentKeys,
                 std::shared_ptr<INavigationService> navigation, std::shared_ptr<ISettingsService> settings,
                 std::shared_ptr<IViewerStateStore> viewerState, std::shared_ptr<ILogService> log,
                 std::shared_ptr<ILocalizationInitializer> localization, std::shared_ptr<ThemeController> theme);

  // The start content id the scene asks for (blank: the built-in one).
  const std::string& StartContentId() const { return startContentId_; }
  void SetStartContentId(std::string contentId) { startContentId_ = std::move(contentId); }

  void Start() override;
  void OnDestroy() override;

  // The id the start chose, once chosen.
  const std::string& ChosenContentId() const { return chosenContentId_; }
  // The start flow, then the content download (completes successfully
  // whatever happens inside; invalid before Start).
  engine::Task<void> StartTask() const { return startTask_; }
  engine::Task<void> DownloadTask() const { return downloadTask_; }
  // A running package download's key and fraction done (0 to 1).
  engine::Event<const std::string&, float>& DownloadProgressChanged() { return downloadProgressChanged_; }

  // The id the start opens: the saved state's when there is one, else the
  // configured id, unless it is blank or the placeholder (ignoring case).
  static std::string ChooseStartId(const std::optional<std::string>& savedContentId, std::string_view configuredId);
  // The content id whose keys are downloaded: each part without its side
  // marker (ignoring case), repeats left out.
  static std::string DownloadContentId(std::string_view startId);

 private:
  engine::Task<void> RunStartupAsync(engine::CancellationToken token);
  engine::Task<void> DownloadContentAsync(std::string startId, engine::CancellationToken token);
  engine::Task<void> DownloadKeyAsync(std::string key, engine::CancellationToken token);
  engine::Routine ApplySavedStateRoutine();

  std::string startContentId_{kBuiltInStartContentId};
  std::shared_ptr<ISceneLoader> sceneLoader_;
  std::shared_ptr<IContentAssetKeys> contentKeys_;
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IViewerStateStore> viewerState_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ILocalizationInitializer> localization_;
  std::shared_ptr<ThemeController> theme_;
  std::optional<engine::CancellationTokenSource> cancellation_;
  ViewerStateSnapshot savedState_;
  bool hasSavedState_ = false;
  std::string chosenContentId_;
  engine::Task<void> startTask_;
  engine::Task<void> downloadTask_;
  engine::Event<const std::string&, float> downloadProgressChanged_;
};

}  // namespace velmora
