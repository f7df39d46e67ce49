#pragma once

namespace velmora {

struct MainViewerElements;

// The states the presenter gives the viewer's tool buttons: active (pressed
// on), available (dimmed when not), enabled, and the check marks of the
// menu rows that mirror a tool.
class ViewerToolStates {
 public:
  explicit ViewerToolStates(MainViewerElements& elements) : el_(elements) {}

  void SetPinsActive(bool active);
  void SetMultiSelectActive(bool active);
  void SetPickTrackerActive(bool active);
  void SetIsolateActive(bool active);
  void SetQuizActive(bool active);
  void SetOptionsActive(bool active);
  void SetPickTrackerAvailable(bool available);
  void SetQuizAvailable(bool available);
  void SetOptionsAvailable(bool available);
  void SetSelectionToolsAvailable(bool available);
  void SetHideSelectedEnabled(bool enabled);
  void SetOpenSelectedEnabled(bool enabled);
  void SetRefreshToolsChecked(bool checked);
  void SetPackAChecked(bool checked);
  void SetPackBChecked(bool checked);
  void SetPackAActive(bool active);
  void SetPackBActive(bool active);
  void SetRegionStepButtonsEnabled(bool stepB, bool stepA);

 private:
  MainViewerElements& el_;
};

}  // namespace velmora
