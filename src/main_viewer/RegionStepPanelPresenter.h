#pragma once

#include <memory>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "main_viewer/IRegionStepPanel.h"
#include "scene/regions/RegionSetNavigator.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The region step buttons of the main viewer over the region set navigator:
// step B is the navigator's next step, step A its previous one. Content
// opened from a structure hides the buttons (its way back is the back
// button), and the default content has no step back. A step that ends while
// an isolation is active isolates the selection again in the new content.
class RegionStepPanelPresenter : public IRegionStepPanel,
                                 public std::enable_shared_from_this<RegionStepPanelPresenter> {
 public:
  // Content ids holding this text (ignoring case) were opened from a structure.
  static constexpr std::string_view kOpenedStructureMarker = RegionSetNavigator::kCompositeMarker;
  // The overview content the viewer starts with; there is no stepping back from it.
  static constexpr std::string_view kDefaultContentId = RegionSetNavigator::kExcludedContentId;
  static constexpr std::string_view kStepBAction = "region_step_next";
  static constexpr std::string_view kStepAAction = "region_step_previous";

  using Deps = engine::Inject<ISceneFacade, IAnalyticsService, ILogService>;
  RegionStepPanelPresenter(std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IAnalyticsService> analytics,
                           std::shared_ptr<ILogService> log);

  engine::Event<bool, bool>& ButtonStatesChanged() override { return buttonStatesChanged_; }
  engine::Event<bool>& PanelVisibilityChanged() override { return panelVisibilityChanged_; }
  engine::Event<bool>& DownloadPanelVisibilityChanged() override { return downloadPanelVisibilityChanged_; }
  engine::Event<>& StateUpdated() override { return stateUpdated_; }

  void Refresh() override;
  void UpdateState() override;
  void StepB() override { StepBAsync().Forget(); }
  void StepA() override { StepAAsync().Forget(); }

  // The steps as tasks (they never fail: a failed load is logged).
  engine::Task<void> StepBAsync();
  engine::Task<void> StepAAsync();

  bool IsOpenedStructure() const;
  bool IsDefaultContent() const;

 private:
  IRegionSetNavigator& Navigator() const { return *scene_->Regions().Navigator(); }
  engine::Task<void> RunStepAsync(bool onward);
  void ReapplyIsolation();

  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<ILogService> log_;
  engine::Event<bool, bool> buttonStatesChanged_;
  engine::Event<bool> panelVisibilityChanged_;
  engine::Event<bool> downloadPanelVisibilityChanged_;
  engine::Event<> stateUpdated_;
  engine::EventSubscription stepStateChanged_;
  bool refreshing_ = false;
};

}  // namespace velmora
