#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The full-screen view shown while content loads into the 3D scene: a
// progress bar, five step dots derived from the progress, a status line and
// rotating tips. Reported progress never moves back while it is below 0.85,
// and when no report arrives for 3 s a slow creeping progress takes over
// until the next real report. Its presenter drives it from the scene load.
class LoadingScreenView : public ScreenView {
 public:
  static constexpr std::string_view ContainerName = "loading-container";
  static constexpr std::string_view BarFillName = "loading-bar-fill";
  static constexpr std::string_view StatusLabelName = "loading-status";
  static constexpr std::string_view TipLabelName = "loading-tip";
  static constexpr std::string_view StepDotPrefix = "loading-step-";
  static constexpr std::string_view ActiveDotClass = "loading-step--active";
  static constexpr std::string_view EnteringClass = "loading--entering";
  static constexpr std::string_view ShownClass = "loading--shown";
  static constexpr int StepCount = 5;
  // Below this, a lower report than the current progress is ignored.
  static constexpr float MonotonicBelow = 0.85f;
  static constexpr float StallSeconds = 3.0f;
  static constexpr float StallCheckSeconds = 0.5f;

  void ShowLoadingScreen();
  void HideLoadingScreen();
  void SetLoadingProgress(float value);
  // Reports elapsed / duration once per frame until the duration is over.
  void AnimateProgress(float durationSeconds);
  void SetStatusText(std::string_view text);
  void SetTips(std::vector<std::string> tips);
  void SetLoadingStep(int index);
  void ClearSteps();
  void ResetSteps();
  void SetStepForProgress(float value);
  void ResetProgress();
  void StartStallWatcher();

  float Progress() const { return progress_; }
  int CurrentStep() const { return currentStep_; }
  bool IsCreeping() const { return creeping_; }
  const std::vector<std::string>& Tips() const { return tips_; }
  float TipDisplaySeconds() const { return tipDisplaySeconds_; }
  void SetTipTimes(float displaySeconds, float fadeSeconds) {
    tipDisplaySeconds_ = displaySeconds;
    tipFadeSeconds_ = fadeSeconds;
  }
  // The step a progress value lights (thresholds 0.1, 0.3, 0.6, 0.8).
  static int StepForProgress(float value);

 private:
  void EnsureElements();
  void PlayIntro();
  void RenderLoadingProgress();
  void StopProgressRoutine();
  static void SetVisible(engine::ui::VisualElement* element, bool visible);
  engine::Routine StallWatcher();
  engine::Routine CreepingProgress();
  engine::Routine ProgressTween(float durationSeconds);

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> container_;
  std::shared_ptr<engine::ui::VisualElement> barFill_;
  std::shared_ptr<engine::ui::Label> statusLabel_;
  std::shared_ptr<engine::ui::Label> tipLabel_;
  std::array<std::shared_ptr<engine::ui::VisualElement>, StepCount> dots_{};
  float tipDisplaySeconds_ = 14.0f;
  float tipFadeSeconds_ = 0.5f;
  int currentStep_ = -1;
  int introToken_ = 0;
  std::vector<std::string> tips_;
  engine::CoroutineHandle tipRotation_;
  engine::CoroutineHandle progressRoutine_;
  engine::CoroutineHandle stallWatcher_;
  bool creeping_ = false;
  float progress_ = 0.0f;
};

}  // namespace velmora
