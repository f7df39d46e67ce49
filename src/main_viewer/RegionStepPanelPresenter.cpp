/*
 * Turns the navigator's step state and the loaded content id into panel events, and runs the steps
 * behind the two buttons. UpdateState works out everything afresh and is reached from the
 * navigator's event or from Refresh, with refreshing_ muting the event while Refresh is running. A
 * step checks the same conditions, reports the action, awaits the navigator and then restores
 * isolation.
 */
#include "main_viewer/RegionStepPanelPresenter.h"

#include <exception>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "main_viewer/SelectionNames.h"
#include "scene/regions/ContentIds.h"

namespace velmora {

RegionStepPanelPresenter::RegionStepPanelPresenter(std::shared_ptr<ISceneFacade> scene,
                                                   std::shared_ptr<IAnalyticsService> analytics,
                                                   std::shared_ptr<ILogService> log)
    : scene_(std::move(scene)), analytics_(std::move(analytics)), log_(std::move(log)) {
  // The event's two flags are ignored because the content id also decides what the buttons may do.
  stepStateChanged_ = Navigator().StepStateChanged().Subscribe([this](bool, bool) {
    if (!refreshing_) UpdateState();
  });
}

bool RegionStepPanelPresenter::IsOpenedStructure() const {
  const auto& id = scene_->Model().KeyState()->ContentId();
  return !engine::text::IsBlank(id) && ContentIds::Mentions(id, kOpenedStructureMarker);
}

bool RegionStepPanelPresenter::IsDefaultContent() const {
  const auto& id = scene_->Model().KeyState()->ContentId();
  return !engine::text::IsBlank(id) && engine::text::EqualsIgnoreCase(id, kDefaultContentId);
}

void RegionStepPanelPresenter::UpdateState() {
  bool opened = IsOpenedStructure();
  panelVisibilityChanged_.Invoke(!opened);
  if (opened) {
    buttonStatesChanged_.Invoke(false, false);
  } else {
    bool canStepA = Navigator().CanGoPrevious() && !IsDefaultContent();
    bool canStepB = Navigator().CanGoNext();
    // The event carries the onward flag first, then the backward one.
    buttonStatesChanged_.Invoke(canStepB, canStepA);
  }
  stateUpdated_.Invoke();
}

void RegionStepPanelPresenter::Refresh() {
  // The navigator announces its new step state as it refreshes; the buttons
  // are updated once, afterwards.
  refreshing_ = true;
  try {
    Navigator().RefreshStepState();
  } catch (...) {
    // Without this reset a failed refresh would leave the flag set, and later navigator events
    // would be ignored.
    refreshing_ = false;
    throw;
  }
  refreshing_ = false;
  UpdateState();
}

engine::Task<void> RegionStepPanelPresenter::StepBAsync() { return RunStepAsync(true); }

engine::Task<void> RegionStepPanelPresenter::StepAAsync() { return RunStepAsync(false); }

engine::Task<void> RegionStepPanelPresenter::RunStepAsync(bool onward) {
  // Holds the presenter through the await, as StepA and StepB drop the task they start.
  auto self = engine::KeepAlive(this);
  bool allowed = onward ? Navigator().CanGoNext() : !IsDefaultContent() && Navigator().CanGoPrevious();
  // Checked here as well because a step can be requested without regard to the last button state
  // sent.
  if (IsOpenedStructure() || !allowed) co_return;
  // Reported before the step runs, so cancelled and failed steps count too, under the name of the
  // selection at that moment.
  analytics_->ReportToolAction(onward ? kStepBAction : kStepAAction,
                               SelectionNames::DisplayName(*scene_->Selection().SelectedSet()));
  try {
    co_await (onward ? Navigator().StepNextAsync() : Navigator().StepPreviousAsync());
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception& error) {
    log_->Error(std::string(onward ? "The next" : "The previous") + " region step failed: " + error.what());
    co_return;
  }
  // Reached only when the step succeeded, so a failed one leaves the isolation alone.
  ReapplyIsolation();
}

void RegionStepPanelPresenter::ReapplyIsolation() {
  const auto& history = scene_->Visibility().History();
  if (!history->IsIsolated()) return;
  // The selection is read after the step, not carried over from before it. If none of its items
  // are present, the isolation stays as it is.
  auto objects = SelectionNames::PresentItems(*scene_->Selection().SelectedSet());
  if (!objects.empty()) history->Isolate(objects);
}

}  // namespace velmora
