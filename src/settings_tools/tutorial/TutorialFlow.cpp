/*
 * Runs the tutorial screen from input frames and button events: Open subscribes and enters the
 * first step, HandleInputFrame feeds the current step and moves on once it is complete, and Finish
 * leaves the screen. The handlers capture this, so Close and OnDispose both remove them through
 * Unsubscribe. index_ and finished_ decide what a frame or a click on the finish button may do.
 */
#include "settings_tools/tutorial/TutorialFlow.h"

#include "settings_tools/tutorial/GestureStep.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora {

TutorialFlow::TutorialFlow(std::shared_ptr<INavigationService> navigation, std::shared_ptr<TutorialView> view,
                           std::shared_ptr<IInputFrameSource> input, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)), input_(std::move(input)) {}

void TutorialFlow::Open(const ScreenArgs& args) {
  OverlayModeFlag::Set(true);
  if (engine::IsAlive(view_)) view_->ShowScreenView();
  // Drops the handlers of an earlier Open; without this, a second Open with no Close between would
  // leave the old ones registered and handle each event twice.
  Unsubscribe();
  if (view_) {
    skipToken_ = view_->SkipClicked.Add([this] { Finish(); });
    finishToken_ = view_->FinishClicked.Add([this] { OnFinishClicked(); });
  }
  if (input_) frameToken_ = input_->InputFrameReady().Add([this](InputFrame frame) { HandleInputFrame(frame); });
  if (args.Get<bool>(0).value_or(false) && !steps_.empty()) {
    // Resumed: the steps, the index and the totals stay. The view forgot its
    // closing panel while it was hidden, so a finished tutorial shows it again.
    if (finished_ && engine::IsAlive(view_)) view_->ShowFinished();
    return;
  }
  BuildSteps();
  // One before the first step, because AdvanceStep increments before it enters: -1 becomes 0.
  index_ = -1;
  finished_ = false;
  AdvanceStep();
}

void TutorialFlow::Close() {
  Unsubscribe();
  if (engine::IsAlive(view_)) view_->HideScreenView();
  OverlayModeFlag::Set(false);
}

void TutorialFlow::OnDispose() { Unsubscribe(); }

void TutorialFlow::Unsubscribe() {
  // A pointer test is enough here: the events are members of the object that view_ keeps
  // allocated, whatever IsAlive says.
  if (view_) {
    view_->SkipClicked.Remove(skipToken_);
    view_->FinishClicked.Remove(finishToken_);
  }
  if (input_) input_->InputFrameReady().Remove(frameToken_);
  skipToken_ = finishToken_ = frameToken_ = {};
}

void TutorialFlow::BuildSteps() {
  steps_.clear();
  for (auto kind : {GestureStep::Kind::Rotate, GestureStep::Kind::Pan, GestureStep::Kind::Zoom}) {
    steps_.push_back(std::make_unique<GestureStep>(kind, view_));
  }
}

const ITutorialStep* TutorialFlow::CurrentStep() const {
  if (index_ < 0 || index_ >= static_cast<int>(steps_.size())) return nullptr;
  return steps_[static_cast<std::size_t>(index_)].get();
}

void TutorialFlow::AdvanceStep() {
  ++index_;
  if (index_ < static_cast<int>(steps_.size())) {
    steps_[static_cast<std::size_t>(index_)]->Enter();
    return;
  }
  // After the third step index_ is 3, the size of steps_, so CurrentStep returns null until the
  // steps are built anew.
  finished_ = true;
  if (engine::IsAlive(view_)) view_->ShowFinished();
}

void TutorialFlow::HandleInputFrame(const InputFrame& frame) {
  if (finished_ || index_ < 0 || index_ >= static_cast<int>(steps_.size())) return;
  auto& step = *steps_[static_cast<std::size_t>(index_)];
  step.HandleInput(frame);
  // A newly entered step gets its first input with the next frame, and movement beyond the old
  // target is not carried over.
  if (step.IsComplete()) AdvanceStep();
}

void TutorialFlow::OnFinishClicked() {
  // Ignores clicks while steps remain; skip calls Finish directly, without this test.
  if (finished_) Finish();
}

void TutorialFlow::Finish() {
  auto navigation = NavigationPtr();
  if (!navigation) return;
  // A finished tutorial leaves whatever panel is up.
  if (!LeaveScreen()) navigation->OpenByName(kMainViewer, ScreenArgs{true});
}

}  // namespace velmora
