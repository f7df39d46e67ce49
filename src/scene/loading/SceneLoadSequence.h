#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "scene/assets/IAssetBatchLoader.h"
#include "scene/loading/IBackgroundDownloads.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/services/IAssetInstantiator.h"
#include "scene/services/IContentAssetKeys.h"
#include "scene/services/IFocusService.h"
#include "scene/services/ILoadedObjectsRegistrar.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// Puts one content id into the scene: records it in the region key state
// before any asset loads, loads its templates (progress 0 to 0.85; when the
// regions hold none of the modules, the modules in the whole body), creates
// the objects and registers them (or keeps the earlier objects' active
// states), frames the model two frames later when asked, and announces it.
// Progress runs 0, 0..0.85, 0.85, 0.95, 1; the background downloads are
// paused for the whole load and resumed however it ends. Failures and
// cancellation end the load and reach the caller.
class SceneLoadSequence : public ISceneLoader, public std::enable_shared_from_this<SceneLoadSequence> {
 public:
  // Status keys of the UI table, and the texts shown when they have none.
  static constexpr std::string_view kAssetsStatusKey = "scene.loading.assets";
  static constexpr std::string_view kObjectsStatusKey = "scene.loading.objects";
  static constexpr std::string_view kFinishingStatusKey = "scene.loading.finishing";
  static constexpr std::string_view kAssetsStatusFallback = "Загрузка модели…";
  static constexpr std::string_view kObjectsStatusFallback = "Создание структур…";
  static constexpr std::string_view kFinishingStatusFallback = "Подготовка сцены…";
  static constexpr float kAssetsShare = 0.85f;
  static constexpr float kObjectsDone = 0.95f;

  using Deps = engine::Inject<IAssetBatchLoader, IAssetInstantiator, IVisibilityChangeNotifier, IRegionKeyState,
                              ISceneObjectRegistry, ILoadedObjectsRegistrar, IContentAssetKeys, IFocusService,
                              ILocalizationService, engine::InjectOptional<IBackgroundDownloads>>;
  SceneLoadSequence(std::shared_ptr<IAssetBatchLoader> assets, std::shared_ptr<IAssetInstantiator> instantiator,
                    std::shared_ptr<IVisibilityChangeNotifier> notifier, std::shared_ptr<IRegionKeyState> keyState,
                    std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<ILoadedObjectsRegistrar> registrar,
                    std::shared_ptr<IContentAssetKeys> contentKeys, std::shared_ptr<IFocusService> focus,
                    std::shared_ptr<ILocalizationService> localization,
                    std::shared_ptr<IBackgroundDownloads> downloads);

  engine::Event<float>& LoadProgressChanged() override { return progressChanged_; }
  engine::Event<const std::string&>& LoadStatusChanged() override { return statusChanged_; }
  engine::Event<const ModelLoadResult&>& ModelLoaded() override { return modelLoaded_; }
  engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken token) override;
  engine::Task<void> LoadAdditionalAsync(std::vector<std::string> assets, ProgressPtr<float> progress,
                                         engine::CancellationToken token) override;

  std::string GetStatusText(std::string_view key, std::string_view fallback);

 private:
  void ApplyRegionKey(const SceneOpenRequest& request);
  // Reports below `floor` show as `floor` (a second attempt never runs the
  // progress backwards).
  engine::Task<std::vector<LoadedAsset>> LoadAssetsStepAsync(std::string contentId, engine::CancellationToken token,
                                                             float floor);
  engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> CreateObjectsStepAsync(
      std::vector<LoadedAsset> assets, bool notifyAfterLoad, bool preserveActiveStates, engine::CancellationToken token);

  std::shared_ptr<IAssetBatchLoader> assets_;
  std::shared_ptr<IAssetInstantiator> instantiator_;
  std::shared_ptr<IVisibilityChangeNotifier> notifier_;
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<ILoadedObjectsRegistrar> registrar_;
  std::shared_ptr<IContentAssetKeys> contentKeys_;
  std::shared_ptr<IFocusService> focus_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<IBackgroundDownloads> downloads_;
  engine::Event<float> progressChanged_;
  engine::Event<const std::string&> statusChanged_;
  engine::Event<const ModelLoadResult&> modelLoaded_;
};

}  // namespace velmora
