/*
 * Runs the tutorial as a small state machine fed by input frames. Start subscribes to the frames
 * and moves from step -1 to step 0; each frame then adds its gesture amount to the progress, and
 * reaching the threshold moves to the next step. After the last step the listening stops while the
 * tutorial stays active, until Finish or End closes it. The overlay mode flag is set at the start
 * and cleared by End.
 */
#include "main_viewer/GestureTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora {

namespace {

constexpr std::string_view kCloseKey = "viewer.tutorial.close";
constexpr std::string_view kCloseFallback = "Skip";
constexpr std::string_view kCounterKey = "viewer.tutorial.counter";
constexpr std::string_view kCounterFallback = "Step {0} of {1}";
constexpr std::string_view kTitleFallback = "Step {0}";
constexpr std::string_view kCompleteTitleKey = "viewer.tutorial.complete.title";
constexpr std::string_view kCompleteTitleFallback = "Well done!";
constexpr std::string_view kCompleteTextKey = "viewer.tutorial.complete.text";
constexpr std::string_view kCompleteTextFallback = "Now you can turn, move and zoom the model.";
constexpr std::string_view kDoneKey = "viewer.tutorial.done";
constexpr std::string_view kDoneFallback = "Done";

// "{0}" and "{1}" replaced by the two numbers.
std::string Format(std::string text, int first, int second = 0) {
  // "Step {0} of {1}" with 1 and 3 gives "Step 1 of 3". Texts with only "{0}" can leave out the
  // second number.
  text = engine::text::Replace(text, "{0}", std::to_string(first));
  return engine::text::Replace(text, "{1}", std::to_string(second));
}

}  // namespace

GestureTutorial::GestureTutorial(std::shared_ptr<MainViewerView> view, std::shared_ptr<IInputFrameSource> input,
                                 ViewerTexts texts)
    : view_(std::move(view)), input_(std::move(input)), texts_(std::move(texts)) {}

// The input source is shared and may outlive the tutorial, so the handler must be removed before
// this object goes.
GestureTutorial::~GestureTutorial() { StopListening(); }

void GestureTutorial::StopListening() {
  if (input_) input_->InputFrameReady().Remove(this, &GestureTutorial::OnGestureFrame);
}

// Amounts are magnitudes, so moving back and forth adds up and never takes progress away. Orbit
// frames of 25 fill their 500 in 20 frames, pan frames of 5 count 10 each and fill 100 in ten, and
// zoom frames of 0.5 count 5 each and need 20.
float GestureTutorial::AmountFor(int step, const InputFrame& frame) {
  switch (step) {
    case 0: return frame.OrbitDelta().Magnitude();
    case 1: return 2.0f * frame.PanDelta().Magnitude();
    case 2: return 10.0f * std::abs(frame.ZoomDelta());
    default: return 0.0f;
  }
}

float GestureTutorial::ThresholdFor(int step) {
  switch (step) {
    case 0: return 500.0f;
    case 1:
    case 2: return 100.0f;
    // A non-zero result for steps outside 0 to 2 keeps the progress division defined.
    default: return 1.0f;
  }
}

void GestureTutorial::EnterOverlayMode(MainViewerView* view) {
  // Set before the view is touched, so the flag already holds while ShowScreenView runs, and it is
  // set even when there is no living view.
  OverlayModeFlag::Set(true);
  if (!engine::IsAlive(view)) return;
  auto object = view->GetGameObject();
  if (object && !object->ActiveInHierarchy()) view->ShowScreenView();
  view->ApplyOverlayMode(true);
}

void GestureTutorial::Start() {
  if (active_) return;
  EnterOverlayMode(view_.get());
  active_ = true;
  finished_ = false;
  step_ = -1;
  progress_ = 0.0f;
  if (input_) {
    // Removing the handler first keeps a single subscription; with two, every frame would count
    // twice.
    StopListening();
    input_->InputFrameReady().Add(this, &GestureTutorial::OnGestureFrame);
  }
  if (view_) view_->OpenGestureOverlay(texts_.LocalizeOrDefault(kCloseKey, kCloseFallback));
  AdvanceStep();
}

void GestureTutorial::AdvanceStep() {
  const int previous = step_;
  ++step_;
  // When step 2 is completed, step_ becomes 3, which is no index into the key tables. ShowTexts
  // takes its finished branch first and so does not use it.
  if (previous >= kStepCount - 1) {
    finished_ = true;
    StopListening();
    ShowTexts();
    return;
  }
  progress_ = 0.0f;
  ShowTexts();
  if (view_) view_->ResetGestureProgress();
}

void GestureTutorial::RefreshTexts() {
  if (!active_) return;
  if (view_) view_->OpenGestureOverlay(texts_.LocalizeOrDefault(kCloseKey, kCloseFallback));
  ShowTexts();
  // Puts the bar back to the progress already made, so a language change in mid-step loses
  // nothing. A finished tutorial has no bar to restore.
  if (view_ && !finished_) view_->SetGestureProgress(progress_ / ThresholdFor(step_));
}

void GestureTutorial::ShowTexts() {
  if (!view_) return;
  if (finished_) {
    view_->ShowGestureComplete(texts_.LocalizeOrDefault(kCompleteTitleKey, kCompleteTitleFallback),
                               texts_.LocalizeOrDefault(kCompleteTextKey, kCompleteTextFallback),
                               texts_.LocalizeOrDefault(kDoneKey, kDoneFallback));
    return;
  }
  const std::string counter = Format(texts_.LocalizeOrDefault(kCounterKey, kCounterFallback), step_ + 1, kStepCount);
  const std::string title =
      texts_.LocalizeOrDefault(kStepTitleKeys[static_cast<std::size_t>(step_)], Format(std::string(kTitleFallback), step_ + 1));
  const auto index = static_cast<std::size_t>(std::clamp(step_, 0, kStepCount - 1));
  const auto& hints = engine::Application::IsMobilePlatform() ? kHintKeysMobile : kHintKeysDesktop;
  const std::string hint = texts_.LocalizeOrDefault(hints[index], "");
  view_->ShowGestureStep(counter, title, hint);
}

void GestureTutorial::OnGestureFrame(InputFrame frame) {
  if (!active_ || finished_) return;
  progress_ += AmountFor(step_, frame);
  const float threshold = ThresholdFor(step_);
  if (view_) view_->SetGestureProgress(progress_ / threshold);
  // The surplus is not carried over: 510 of 500 still starts the next step at 0, so one frame
  // completes at most one step.
  if (progress_ >= threshold) AdvanceStep();
}

// Does not ask whether the tutorial is active: even when it is idle, this clears the overlay mode
// flag and takes the view out of overlay mode.
void GestureTutorial::End() {
  StopListening();
  active_ = false;
  finished_ = false;
  step_ = -1;
  progress_ = 0.0f;
  OverlayModeFlag::Set(false);
  if (view_) {
    view_->CloseGestureOverlay();
    view_->ApplyOverlayMode(false);
  }
}

void GestureTutorial::Finish() {
  if (finished_) End();
}

}  // namespace velmora
