#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "main_viewer/MainViewerView.h"
#include "main_viewer/ViewerTexts.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/input/InputFrame.h"

namespace velmora {

// The gesture tutorial of the main viewer: an overlay that teaches the three
// camera gestures (rotate, pan, zoom), each step filled by the gestures the
// user makes, measured on the per-frame input; after the third a completion
// panel offers the done button. While it runs it owns the viewer through the
// overlay mode flag.
class GestureTutorial {
 public:
  static constexpr int kStepCount = 3;
  static constexpr std::array<std::string_view, kStepCount> kStepTitleKeys = {
      "viewer.tutorial.rotate.title", "viewer.tutorial.pan.title", "viewer.tutorial.zoom.title"};
  static constexpr std::array<std::string_view, kStepCount> kHintKeysMobile = {
      "viewer.tutorial.rotate.hint_touch", "viewer.tutorial.pan.hint_touch", "viewer.tutorial.zoom.hint_touch"};
  static constexpr std::array<std::string_view, kStepCount> kHintKeysDesktop = {
      "viewer.tutorial.rotate.hint", "viewer.tutorial.pan.hint", "viewer.tutorial.zoom.hint"};

  GestureTutorial(std::shared_ptr<MainViewerView> view, std::shared_ptr<IInputFrameSource> input, ViewerTexts texts);
  ~GestureTutorial();
  GestureTutorial(const GestureTutorial&) = delete;
  GestureTutorial& operator=(const GestureTutorial&) = delete;

  // Starts at the first step; nothing while it runs.
  void Start();
  // Closes it from any state.
  void End();
  // The done button: ends it once the last step is complete.
  void Finish();
  void AdvanceStep();
  // Shows the current step again in the language of the moment.
  void RefreshTexts();
  void OnGestureFrame(InputFrame frame);
  // Stops counting input frames (the screen is disposed).
  void StopListening();

  // Sets the overlay mode flag and puts the view into overlay mode, showing
  // it first when its object is inactive (the quiz start does the same).
  static void EnterOverlayMode(MainViewerView* view);

  bool Active() const { return active_; }
  bool Finished() const { return finished_; }
  int Step() const { return step_; }
  float Progress() const { return progress_; }

  // The gesture amount a frame adds to a step, and the step's threshold.
  static float AmountFor(int step, const InputFrame& frame);
  static float ThresholdFor(int step);

 private:
  void ShowTexts();

  std::shared_ptr<MainViewerView> view_;
  std::shared_ptr<IInputFrameSource> input_;
  ViewerTexts texts_;
  bool active_ = false;
  bool finished_ = false;
  int step_ = -1;
  float progress_ = 0.0f;
};

}  // namespace velmora
