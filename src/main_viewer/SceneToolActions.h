#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "main_viewer/ISceneToolActions.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The main viewer's scene tool buttons, performed on the scene through the
// facade. Every action but the pins-flag refresh and the publishing reports
// itself to analytics with the selected structure's name, and the actions
// that change something publish the resulting tool state.
//
// Isolation is followed through the visibility history, so an isolation
// that ends elsewhere (its step undone, the tools reset) shows as ended at
// the next publish.
class SceneToolActions : public ISceneToolActions {
 public:
  // The analytics action names of the tools.
  static constexpr std::string_view kResetToolsAction = "tool_reset";
  static constexpr std::string_view kHideSelectedAction = "tool_hide_selected";
  static constexpr std::string_view kResetCameraAction = "tool_reset_camera";
  static constexpr std::string_view kColourCodingAction = "tool_colour_coding";
  static constexpr std::string_view kIsolationAction = "tool_isolate";
  static constexpr std::string_view kPickTrackerAction = "tool_pick_tracker";
  static constexpr std::string_view kMultiSelectAction = "tool_multi_select";
  static constexpr std::string_view kPinsAction = "tool_pins";

  using Deps = engine::Inject<ILogService, ISceneFacade, ISettingsService, IAnalyticsService>;
  SceneToolActions(std::shared_ptr<ILogService> log, std::shared_ptr<ISceneFacade> scene,
                   std::shared_ptr<ISettingsService> settings, std::shared_ptr<IAnalyticsService> analytics);

  engine::Event<const SceneToolState&>& StateChanged() override { return stateChanged_; }
  engine::Event<>& ToolsChanged() override { return toolsChanged_; }
  engine::Event<>& Notice() override { return notice_; }

  void ResetTools() override;
  void RefreshPinsFlag() override;
  void HideSelected() override;
  void ResetCamera() override;
  void ToggleColorCoding() override;
  void ToggleIsolation() override;
  void TogglePickTrackerMode() override;
  void ToggleMultiSelect() override;
  void TogglePinsOfSelected() override;
  void PublishState() override;

  // The tool state as the services give it now.
  SceneToolState CurrentState() const;

 private:
  void Report(std::string_view action);
  const ISelectedSet& Selected() const { return *scene_->Selection().SelectedSet(); }
  void ToolDiagnosticLine(std::string_view kind, std::string_view name);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IAnalyticsService> analytics_;
  bool isolated_ = false;
  bool pinsShown_ = true;
  engine::Event<const SceneToolState&> stateChanged_;
  engine::Event<> toolsChanged_;
  engine::Event<> notice_;
  // The hide-on-pick tracker hides structures behind the tools' back.
  engine::EventSubscription objectHidden_;
};

}  // namespace velmora
