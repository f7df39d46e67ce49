/*
 * Fills the viewer's set of element pointers from a UI tree and fixes how some of them take the
 * pointer. Each element is searched by the name constant it has in the header, or by a literal for
 * the four row checks, and stored in the member the rest of the viewer uses. Picking modes are set
 * right after the search, so they hold from the first lookup on.
 */
#include "main_viewer/MainViewerElements.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::PickingMode;

// Assigns each member anew, so a second call with another tree replaces the pointers to the old
// one, and an element absent from the new tree becomes null instead of keeping its former value.
// Nothing is reported for a name that is not found, so a misspelt one shows up as a null member.
void MainViewerElements::Lookup(engine::ui::VisualElement& r) {
  window = r.Q(Names::Window);
  overlayMain = r.Q(Names::OverlayMain);
  overlayLeft = r.Q(Names::OverlayLeft);
  overlayRight = r.Q(Names::OverlayRight);
  if (overlayMain) {
    overlayMain->SetPickingMode(PickingMode::Ignore);
  }
  if (overlayLeft) overlayLeft->SetPickingMode(PickingMode::Ignore);
  if (overlayRight) overlayRight->SetPickingMode(PickingMode::Ignore);
  back = r.Q<Button>(Names::Back);
  modelTitle = r.Q<Label>(Names::ModelTitle);
  search = r.Q<Button>(Names::Search);
  more = r.Q<Button>(Names::More);
  labels = r.Q<Button>(Names::Labels);
  // Searched inside the labels button and not from the root, so the icon belongs to that button.
  // Without the button there is nothing to search and the icon stays null.
  labelsIcon = labels ? labels->Q(Names::LabelsIcon) : nullptr;
  fullViewButton = r.Q<Button>(Names::FullView);
  titleBar = r.Q(Names::TitleBar);
  minimize = r.Q<Button>(Names::Minimize);
  maximize = r.Q<Button>(Names::Maximize);
  close = r.Q<Button>(Names::Close);
  searchPopup = r.Q(Names::SearchPopup);
  // The popup takes the pointer itself, unlike the overlays above, so a press on its empty area
  // stops there.
  if (searchPopup) searchPopup->SetPickingMode(PickingMode::Position);
  searchField = r.Q<engine::ui::TextField>(Names::SearchField);
  searchHint = r.Q<Label>(Names::SearchHint);
  searchResults = r.Q(Names::SearchResults);
  pins = r.Q<Button>(Names::Pins);
  quiz = r.Q<Button>(Names::Quiz);
  resetCamera = r.Q<Button>(Names::ResetCamera);
  resetCamera2 = r.Q<Button>(Names::ResetCamera2);
  colorCoding = r.Q<Button>(Names::ColorCoding);
  multiSelect = r.Q<Button>(Names::MultiSelect);
  pickTracker = r.Q<Button>(Names::PickTracker);
  isolate = r.Q<Button>(Names::Isolate);
  hideSelected = r.Q<Button>(Names::HideSelected);
  openSelected = r.Q<Button>(Names::OpenSelected);
  options = r.Q<Button>(Names::Options);
  layers = r.Q<Button>(Names::Layers);
  packA = r.Q<Button>(Names::PackA);
  packB = r.Q<Button>(Names::PackB);
  stepB = r.Q<Button>(Names::StepB);
  stepA = r.Q<Button>(Names::StepA);
  handheldResetCamera = r.Q<Button>(Names::HandheldResetCamera);
  handheldHideSelected = r.Q<Button>(Names::HandheldHideSelected);
  handheldMore = r.Q<Button>(Names::HandheldMore);
  handheldFullView = r.Q<Button>(Names::HandheldFullView);
  isolateRow = r.Q<Button>(Names::IsolateRow);
  refreshTools = r.Q<Button>(Names::RefreshTools);
  packARow = r.Q<Button>(Names::PackARow);
  packBRow = r.Q<Button>(Names::PackBRow);
  quizRow = r.Q<Button>(Names::QuizRow);
  tutorialRow = r.Q<Button>(Names::TutorialRow);
  stepBack = r.Q<Button>(Names::StepBack);
  themeLight = r.Q<Button>(Names::ThemeLight);
  themeDark = r.Q<Button>(Names::ThemeDark);
  // These check marks have no constant in Names; a rename in the document must be repeated in
  // these four literals.
  isolateRowCheck = r.Q("isolate-check");
  refreshToolsCheck = r.Q("refresh-tools-check");
  packARowCheck = r.Q("pack-a-check");
  packBRowCheck = r.Q("pack-b-check");
  infoTitle = r.Q<Label>(Names::InfoTitle);
  infoPanel = r.Q(Names::InfoPanel);
  infoHandle = r.Q(Names::InfoHandle);
  // The handle ignores the pointer, so it is not itself the target of a press.
  if (infoHandle) infoHandle->SetPickingMode(PickingMode::Ignore);
  infoId = r.Q<Label>(Names::InfoId);
  infoDescription = r.Q<Label>(Names::InfoDescription);
  infoScroll = r.Q<engine::ui::ScrollView>(Names::InfoScroll);
  infoCollapse = r.Q<Button>(Names::InfoCollapse);
  sideColumn = r.Q(Names::SideColumn);
  messageBar = r.Q(Names::MessageBar);
  messageLabel = r.Q<Label>(Names::MessageLabel);
  downloadPanel = r.Q(Names::DownloadPanel);
  downloadLabel = r.Q<Label>(Names::DownloadLabel);
  downloadPercent = r.Q<Label>(Names::DownloadPercent);
  downloadFill = r.Q(Names::DownloadFill);
  busyPanel = r.Q(Names::BusyPanel);
  busySpinner = r.Q(Names::BusySpinner);
  busyLabel = r.Q<Label>(Names::BusyLabel);
  gestureOverlay = r.Q(Names::GestureOverlay);
  if (gestureOverlay) gestureOverlay->SetPickingMode(PickingMode::Ignore);
  gestureCounter = r.Q<Label>(Names::GestureCounter);
  gestureTitle = r.Q<Label>(Names::GestureTitle);
  gestureText = r.Q<Label>(Names::GestureText);
  gestureStep = r.Q(Names::GestureStep);
  gestureFill = r.Q(Names::GestureFill);
  gesturePercent = r.Q<Label>(Names::GesturePercent);
  gestureClose = r.Q<Button>(Names::GestureClose);
  gestureDone = r.Q<Button>(Names::GestureDone);
  // The two buttons are set to Position explicitly because the overlay around them was just set to
  // Ignore; the tutorial must still be closable by a press.
  if (gestureClose) gestureClose->SetPickingMode(PickingMode::Position);
  if (gestureDone) gestureDone->SetPickingMode(PickingMode::Position);
  bottomPanel = r.Q(Names::BottomPanel);
  bottomContent = r.Q(Names::BottomContent);
  bottomCompanion = r.Q(Names::BottomCompanion);
  regionSteps = r.Q(Names::RegionSteps);
  regionCompanion = r.Q(Names::RegionCompanion);
  worldLabelElement = r.Q(Names::WorldLabelElement);

}

}  // namespace velmora
