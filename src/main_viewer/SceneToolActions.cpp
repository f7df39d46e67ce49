/*
 * Carries out the viewer's tool buttons by calling the scene facade's services and then telling
 * listeners what state those services ended up in. Each button method first reports itself to
 * analytics, then changes the scene, and those that alter tool state finish in PublishState. That
 * method refreshes the two cached flags and sends a state which CurrentState reads afresh from the
 * services, so a change made elsewhere appears at the next publish. ResetTools also raises a
 * second event, for listeners that must follow a full reset.
 */
#include "main_viewer/SceneToolActions.h"

#include <exception>

#include "main_viewer/CameraPoseText.h"
#include "main_viewer/SelectionNames.h"
#include "main_viewer/ViewerSettingFlags.h"

namespace velmora {

namespace {

// Saves the settings without holding up the tool; a failure is logged.
engine::Task<void> SaveSettingsAsync(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILogService> log) {
  // Both services are taken by value, so the coroutine holds its own shares of them while it is
  // suspended, even if the tool object is gone by then. The caller drops the task, so a
  // std::exception has to be caught here to reach the log.
  try {
    co_await settings->SaveSettingsAsync();
  } catch (const std::exception& error) {
    log->Error(std::string("The settings could not be saved after the colour-coding notice: ") + error.what());
  }
}

}  // namespace

SceneToolActions::SceneToolActions(std::shared_ptr<ILogService> log, std::shared_ptr<ISceneFacade> scene,
                                   std::shared_ptr<ISettingsService> settings,
                                   std::shared_ptr<IAnalyticsService> analytics)
    : log_(std::move(log)), scene_(std::move(scene)), settings_(std::move(settings)), analytics_(std::move(analytics)) {
  // Reads the member scene_, because the parameter of the same name has already been moved from.
  // The handler captures this, so the subscription is kept as a member and ends with the object.
  objectHidden_ = scene_->Visibility().RecentPick()->ObjectHidden().Subscribe(
      [this](const std::shared_ptr<engine::GameObject>&) { PublishState(); });
}

// The name is read from the selection at the moment of the call. The tools therefore report before
// they act: ToggleMultiSelect, for example, may clear the selection, and a later report would then
// lose the name.
void SceneToolActions::Report(std::string_view action) {
  analytics_->ReportToolAction(action, SelectionNames::DisplayName(Selected()));
}

void SceneToolActions::RefreshPinsFlag() {
  pinsShown_ = scene_->Annotations().InfoState()->PinsShown();
  PublishState();
}

// The linked visibility is reset before the history and the colour coding are synced, since both
// syncs have to see the steps already gone.
void SceneToolActions::ResetTools() {
  Report(kResetToolsAction);
  const auto& visibility = scene_->Visibility();
  visibility.LinkedVisibility()->Reset();
  // With the steps forgotten, an isolation and a colour coding started in
  // one of them end.
  visibility.History()->SyncWithStepCount();
  visibility.ColourCoding()->SyncWithHistory();
  scene_->Regions().Navigator()->RefreshStepState();
  PublishState();
  // Raised after the state is published, so the new tool state goes out before the reset is
  // announced.
  toolsChanged_.Invoke();
}

void SceneToolActions::HideSelected() {
  Report(kHideSelectedAction);
  // The list is a copy holding only live objects, so a selection that changes while Hide runs does
  // not disturb it. With nothing left to hide, the press is still reported but no state is
  // published.
  auto objects = SelectionNames::PresentItems(Selected());
  if (objects.empty()) return;
  scene_->Visibility().ObjectVisibility()->Hide(objects);
  PublishState();
}

// Publishes no tool state; the result is written to the log instead, with the pose the camera
// holds once both calls have returned.
void SceneToolActions::ResetCamera() {
  Report(kResetCameraAction);
  // The view the viewer opened with, whatever the gestures, the selection and
  // the panels did since: the camera's start pose (and pivot), framed round
  // the whole model as the opening load frames it.
  if (const auto& camera = scene_->Camera().Camera()) camera->ResetCameraView();
  scene_->Focus().Focus()->FocusWholeModel();
  // The temporary string lives until this call ends, which is long enough for the view that is
  // passed.
  ToolDiagnosticLine("reset camera", SelectionNames::DisplayName(Selected()));
}

void SceneToolActions::ToggleColorCoding() {
  Report(kColourCodingAction);
  // The notice belongs to the first press only. The flag is set before the save starts, so the
  // press does not wait for the save, and the colour coding still switches in that same press.
  if (!ViewerSettingFlags::ColourCodingHintShown(*settings_)) {
    notice_.Invoke();
    ViewerSettingFlags::SetColourCodingHintShown(*settings_, true);
    SaveSettingsAsync(settings_, log_).Forget();
  }
  const auto& colourCoding = scene_->Visibility().ColourCoding();
  auto objects = SelectionNames::PresentItems(Selected());
  // Starting from a group needs three things: colour coding off, the render toggle setting on, and
  // a live selected object, the first of which names the group. In other cases it is a plain
  // toggle, so pressing with colour coding on turns to Toggle whatever is selected.
  if (!colourCoding->IsEnabled() && settings_->GetRenderToggle() && !objects.empty()) {
    colourCoding->EnableForGroupOf(objects.front());
  } else {
    colourCoding->Toggle();
  }
  PublishState();
}

void SceneToolActions::ToggleIsolation() {
  Report(kIsolationAction);
  const auto& history = scene_->Visibility().History();
  // The history is the truth: an isolation may have ended without this
  // service (its step undone, new content loaded).
  isolated_ = history->IsIsolated();
  if (isolated_) {
    history->EndIsolation();
    isolated_ = false;
  } else {
    auto objects = SelectionNames::PresentItems(Selected());
    // Leaves before the analytics flag and the publish, as nothing has changed; the cached flag
    // was already refreshed above.
    if (objects.empty()) {
      log_->Warning("Isolation needs a selected structure; nothing is selected");
      return;
    }
    history->Isolate(objects);
    // Objects that are no structures keep nothing to isolate.
    isolated_ = history->IsIsolated();
    // The camera moves only when the isolation really took hold, so a refused one leaves the view
    // where it was.
    if (isolated_ && settings_->GetFocusOnIsolate()) scene_->Focus().Focus()->FocusSelection();
  }
  analytics_->SetIsolationActive(isolated_);
  PublishState();
}

void SceneToolActions::TogglePickTrackerMode() {
  Report(kPickTrackerAction);
  scene_->Visibility().RecentPick()->Toggle();
  PublishState();
}

void SceneToolActions::ToggleMultiSelect() {
  Report(kMultiSelectAction);
  const auto& multiSelect = scene_->Selection().MultiSelect();
  // When Toggle answers false, the collected selection is dropped too.
  if (!multiSelect->Toggle()) multiSelect->ClearSelection();
  PublishState();
}

void SceneToolActions::TogglePinsOfSelected() {
  Report(kPinsAction);
  const auto& infoState = scene_->Annotations().InfoState();
  // From the state's flag, which others (lessons, a restored view) set too.
  pinsShown_ = !infoState->PinsShown();
  infoState->SetPinsShown(pinsShown_);
  auto marker = Selected().Marker();
  // The shown flag is not tied to an object; the selection only decides which pin is focused. That
  // happens when pins are being turned on and a live marker exists, not for the other selected
  // objects.
  if (pinsShown_ && engine::IsAlive(marker)) infoState->FocusPin(marker);
  PublishState();
}

void SceneToolActions::PublishState() {
  // The cached flags are refreshed before the listener check, so they stay current even when
  // nobody listens.
  isolated_ = scene_->Visibility().History()->IsIsolated();
  pinsShown_ = scene_->Annotations().InfoState()->PinsShown();
  if (stateChanged_.Empty()) return;
  stateChanged_.Invoke(CurrentState());
}

SceneToolState SceneToolActions::CurrentState() const {
  const auto& visibility = scene_->Visibility();
  SceneToolState state;
  state.MultiSelectOn = scene_->Selection().MultiSelect()->IsOn();
  state.PickTrackerOn = visibility.RecentPick()->IsEnabled();
  state.Isolated = visibility.History()->IsIsolated();
  state.ColourCodingOn = visibility.ColourCoding()->IsEnabled();
  // A single linked entry does not count as active: a count of 1 gives false, 2 gives true.
  state.LinkedVisibilityActive = visibility.LinkedVisibility()->Count() > 1;
  state.PinsShown = scene_->Annotations().InfoState()->PinsShown();
  state.HasSelection = SelectionNames::HasSelection(Selected());
  return state;
}

void SceneToolActions::ToolDiagnosticLine(std::string_view kind, std::string_view name) {
  const auto& camera = *scene_->Camera().Camera();
  log_->Info("Tool " + std::string(kind) + "; content " + scene_->Model().KeyState()->ContentId() + "; selected " +
             std::string(name) + "; pivot " + CameraPoseText::Vector(camera.PivotPoint()) + "; camera " +
             CameraPoseText::Vector(camera.CameraPosition()) + " " + CameraPoseText::Rotation(camera.CameraRotation()) +
             "; target " + CameraPoseText::Vector(camera.TargetPosition()) + " " +
             CameraPoseText::Rotation(camera.TargetRotation()));
}

}  // namespace velmora
