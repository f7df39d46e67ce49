/*
 * Translates tool states into style classes and enabled flags on the viewer's buttons and menu
 * rows. The setters keep no state of their own, and a missing element is skipped. Active, Dimmed
 * and Checked are separate classes, so setting one leaves the others alone except where a method
 * changes two on purpose. The elements struct is held by reference and must outlive this object.
 */
#include "main_viewer/ViewerToolStates.h"

#include "engine/ui/Button.h"
#include "main_viewer/MainViewerElements.h"
#include "main_viewer/MainViewerView.h"

namespace velmora {

namespace {

using Classes = MainViewerView::Classes;

void SetClass(engine::ui::VisualElement* element, std::string_view className, bool on) {
  if (element) element->EnableInClassList(className, on);
}

}  // namespace

void ViewerToolStates::SetPinsActive(bool active) { SetClass(el_.pins.get(), Classes::Active, active); }

void ViewerToolStates::SetMultiSelectActive(bool active) { SetClass(el_.multiSelect.get(), Classes::Active, active); }

void ViewerToolStates::SetPickTrackerActive(bool active) {
  SetClass(el_.pickTracker.get(), Classes::Active, active);
  // Activating also lifts the dimming, so the button is never left both active and dimmed by this
  // call. Deactivating does not dim it again; that takes SetPickTrackerAvailable(false).
  if (active) SetClass(el_.pickTracker.get(), Classes::Dimmed, false);
}

void ViewerToolStates::SetIsolateActive(bool active) {
  SetClass(el_.isolate.get(), Classes::Active, active);
  // The toolbar button shows the state as Active, while the menu row and its check mark show it as
  // Checked. All three change together so that the two places agree.
  SetClass(el_.isolateRow.get(), Classes::Checked, active);
  SetClass(el_.isolateRowCheck.get(), Classes::Checked, active);
}

void ViewerToolStates::SetQuizActive(bool active) {
  SetClass(el_.quiz.get(), Classes::Active, active);
  // As with the pick tracker, the order of calls matters: SetQuizAvailable(false) after this dims
  // an active button.
  if (active) SetClass(el_.quiz.get(), Classes::Dimmed, false);
}

void ViewerToolStates::SetOptionsActive(bool active) {
  SetClass(el_.options.get(), Classes::Active, active);
  if (active) SetClass(el_.options.get(), Classes::Dimmed, false);
}

void ViewerToolStates::SetPickTrackerAvailable(bool available) {
  // Changes the look only; the button's enabled flag is not touched here.
  SetClass(el_.pickTracker.get(), Classes::Dimmed, !available);
}

void ViewerToolStates::SetQuizAvailable(bool available) { SetClass(el_.quiz.get(), Classes::Dimmed, !available); }

void ViewerToolStates::SetOptionsAvailable(bool available) { SetClass(el_.options.get(), Classes::Dimmed, !available); }

void ViewerToolStates::SetSelectionToolsAvailable(bool available) {
  // The three camera reset buttons share one availability, so each layout's button looks the same.
  SetClass(el_.resetCamera.get(), Classes::Dimmed, !available);
  SetClass(el_.resetCamera2.get(), Classes::Dimmed, !available);
  SetClass(el_.handheldResetCamera.get(), Classes::Dimmed, !available);
}

void ViewerToolStates::SetHideSelectedEnabled(bool enabled) {
  if (el_.hideSelected) el_.hideSelected->SetEnabled(enabled);
}

void ViewerToolStates::SetOpenSelectedEnabled(bool enabled) {
  if (!el_.openSelected) return;
  el_.openSelected->SetEnabled(enabled);
  // This button gets both the enabled flag and the dimmed look, unlike hideSelected, which gets
  // the flag alone.
  el_.openSelected->EnableInClassList(Classes::Dimmed, !enabled);
}

void ViewerToolStates::SetRefreshToolsChecked(bool checked) {
  SetClass(el_.refreshTools.get(), Classes::Checked, checked);
  SetClass(el_.refreshToolsCheck.get(), Classes::Checked, checked);
}

void ViewerToolStates::SetPackAChecked(bool checked) {
  SetClass(el_.packARow.get(), Classes::Checked, checked);
  SetClass(el_.packARowCheck.get(), Classes::Checked, checked);
}

void ViewerToolStates::SetPackBChecked(bool checked) {
  SetClass(el_.packBRow.get(), Classes::Checked, checked);
  SetClass(el_.packBRowCheck.get(), Classes::Checked, checked);
}

void ViewerToolStates::SetPackAActive(bool active) { SetClass(el_.packA.get(), Classes::Active, active); }

void ViewerToolStates::SetPackBActive(bool active) { SetClass(el_.packB.get(), Classes::Active, active); }

// The flag for step B comes first; two bools swapped by a caller would compile unnoticed.
void ViewerToolStates::SetRegionStepButtonsEnabled(bool stepB, bool stepA) {
  if (el_.stepB) el_.stepB->SetEnabled(stepB);
  if (el_.stepA) el_.stepA->SetEnabled(stepA);
}

}  // namespace velmora
