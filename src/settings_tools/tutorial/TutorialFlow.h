#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "settings_tools/tutorial/ITutorialStep.h"
#include "settings_tools/tutorial/TutorialView.h"
#include "ui/screens/ScreenPresenter.h"
#include "viewer/input/IInputFrameSource.h"

namespace velmora {

// The gesture tutorial's presenter: rotate, pan and zoom, each step fed the
// viewer's input frame of every frame and followed by the next in the frame
// that completes it; after the third the closing panel offers the finish
// button, and skip leaves at any time. While open it holds the overlay mode
// flag. Opened with the single argument true (the navigation's way back to
// a covered tutorial) it resumes where it was.
class TutorialFlow : public ScreenPresenter {
 public:
  static constexpr std::string_view kMainViewer = "MainViewerView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<TutorialView>>,
                              IInputFrameSource, ILogService>;
  TutorialFlow(std::shared_ptr<INavigationService> navigation, std::shared_ptr<TutorialView> view,
               std::shared_ptr<IInputFrameSource> input, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void AdvanceStep();
  void HandleInputFrame(const InputFrame& frame);
  void OnFinishClicked();
  void Finish();

  int StepIndex() const { return index_; }
  bool IsFinished() const { return finished_; }
  std::size_t StepCount() const { return steps_.size(); }
  const ITutorialStep* CurrentStep() const;

 protected:
  void OnDispose() override;

 private:
  void BuildSteps();
  void Unsubscribe();

  std::shared_ptr<TutorialView> view_;
  std::shared_ptr<IInputFrameSource> input_;
  std::vector<std::unique_ptr<ITutorialStep>> steps_;
  int index_ = -1;
  bool finished_ = false;
  engine::EventToken skipToken_{};
  engine::EventToken finishToken_{};
  engine::EventToken frameToken_{};
};

}  // namespace velmora
