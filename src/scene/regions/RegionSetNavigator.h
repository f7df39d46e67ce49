#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/IDeviceProfile.h"
#include "engine/core/Container.h"
#include "scene/assets/IAssetBatchLoader.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/regions/IRegionSetNavigator.h"
#include "scene/regions/IRegionStepTable.h"
#include "scene/services/IContentAssetKeys.h"
#include "ui/navigation/INavigationService.h"

namespace velmora {

// Steps through the table of the effective region key of the loaded content
// (RegionKeyNormalizer), rebuilding the content id of each step with the
// region keys of the current content. Content whose assets are already
// loaded is loaded in place; other content goes through the loading screen
// (in place on a handheld device).
class RegionSetNavigator : public IRegionSetNavigator, public std::enable_shared_from_this<RegionSetNavigator> {
 public:
  // Content for which there is no next step.
  static constexpr std::string_view kExcludedContentId = "overview_body";
  // Content ids holding this text (ignoring case) are content opened from a
  // structure: their next step is the return to the content before them.
  static constexpr std::string_view kCompositeMarker = StructureInfoLoader::kGroupSuffix;

  using Deps = engine::Inject<IRegionStepTable, INavigationService, IRegionKeyState, ISceneLoader, IAssetBatchLoader,
                              IContentAssetKeys, engine::InjectOptional<IDeviceProfile>>;
  RegionSetNavigator(std::shared_ptr<IRegionStepTable> steps, std::shared_ptr<INavigationService> navigation,
                     std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<ISceneLoader> loader,
                     std::shared_ptr<IAssetBatchLoader> readiness, std::shared_ptr<IContentAssetKeys> contentKeys,
                     std::shared_ptr<IDeviceProfile> device);

  int CurrentIndex() const override { return currentIndex_; }
  bool CanGoPrevious() const override { return currentIndex_ > 0; }
  bool CanGoNext() override;
  engine::Event<bool, bool>& StepStateChanged() override { return stepStateChanged_; }
  engine::Event<bool>& BusyChanged() override { return busyChanged_; }
  engine::Event<float, const std::string&>& LoadProgressChanged() override { return loadProgressChanged_; }
  engine::Task<void> StepNextAsync(engine::CancellationToken token) override;
  engine::Task<void> StepPreviousAsync(engine::CancellationToken token) override;
  void RefreshStepState() override;
  bool CoversAnyType(const std::vector<std::string>& types) override;
  engine::Task<bool> OpenTypesAsync(std::vector<std::string> types, engine::CancellationToken token) override;
  engine::Task<bool> ShowTypesAsync(std::vector<std::string> types, engine::CancellationToken token) override;
  engine::Task<void> GoToStepContainingAsync(std::vector<std::string> types, engine::CancellationToken token) override;
  std::string EffectiveRegionKey() override;

  bool IsBusy() const { return busy_; }
  // Picks the step closest to the current content's types.
  void FindBestStep();
  // The content id of a list of types in the current content's regions.
  std::string BuildContentId(const std::vector<std::string>& types);

  // Trimmed, lower-cased, without blanks and repeats (ignoring case).
  static std::vector<std::string> NormalizeTypeList(const std::vector<std::string>& types);
  // NormalizeTypeList in the canonical type order (others after, by name).
  static std::vector<std::string> OrderTypes(const std::vector<std::string>& types);

 private:
  const RegionSteps& CurrentSteps();
  bool IsExcluded() const;
  bool IsComposite() const;
  bool IsHandheld() const { return device_ && device_->IsHandheld(); }
  void RaiseStepState();
  void OpenLoadingScreen(const std::string& contentId, bool first, bool second);
  engine::Task<bool> IsContentReadyAsync(std::string contentId);
  engine::Task<void> ApplyStepAsync(std::string contentId, engine::CancellationToken token);
  engine::Task<void> LoadContentAsync(std::string contentId, bool first, bool second, engine::CancellationToken token,
                                      bool third, bool refreshAfterwards);

  std::shared_ptr<IRegionStepTable> steps_;
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<ISceneLoader> loader_;
  std::shared_ptr<IAssetBatchLoader> readiness_;
  std::shared_ptr<IContentAssetKeys> contentKeys_;
  std::shared_ptr<IDeviceProfile> device_;
  int currentIndex_ = 0;
  bool busy_ = false;
  engine::Event<bool, bool> stepStateChanged_;
  engine::Event<bool> busyChanged_;
  engine::Event<float, const std::string&> loadProgressChanged_;
};

}  // namespace velmora
