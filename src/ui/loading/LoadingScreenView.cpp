/*
 * Runs the loading screen: it finds the elements in the document, shows or hides them, and moves
 * the bar, step dots and tips with coroutines. Reported progress goes through SetLoadingProgress
 * into progress_, which RenderLoadingProgress turns into a bar width and a step. Showing the
 * screen resets progress and starts a watcher; when progress stands still too long, the watcher
 * starts a slow creep, which the next reported value stops. The tween and the creep share
 * progressRoutine_, so starting one must first stop the other.
 */
#include "ui/loading/LoadingScreenView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "ui/widgets/RotatingHints.h"
#include "ui/widgets/UiRandom.h"

namespace velmora {

using engine::ui::VisualElement;

namespace {

// The float comparison of a changed progress: the difference exceeds the
// larger of a millionth of the larger magnitude and 8 x the smallest float.
bool Approximately(float a, float b) {
  // The second term keeps the tolerance above zero, so that 0 and 0 pass the strict comparison as
  // equal.
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace

// Each limit belongs to the step above it: 0.29 gives step 1, 0.3 gives step 2, and 0.8 or more
// gives step 4.
int LoadingScreenView::StepForProgress(float value) {
  if (value < 0.1f) return 0;
  if (value < 0.3f) return 1;
  if (value < 0.6f) return 2;
  if (value < 0.8f) return 3;
  return 4;
}

void LoadingScreenView::ShowLoadingScreen() {
  auto object = GetGameObject();
  if (!object || IsDestroyed()) return;
  object->SetActive(true);
  LocalizeViewRoot();
  EnsureElements();
  SetVisible(root_.get(), true);
  SetVisible(container_.get(), true);
  PlayIntro();
  ResetProgress();
  if (tipLabel_ && !tips_.empty()) RotatingHints::ShowRandomTip(tipLabel_.get(), tips_);
  if (tipRotation_.IsRunning()) StopCoroutine(tipRotation_);
  // The rotation receives the address of tips_, not a copy, so the member must stay valid while it
  // runs.
  tipRotation_ = StartCoroutine(RotatingHints::Run(tipLabel_, &tips_, tipDisplaySeconds_, tipFadeSeconds_));
}

void LoadingScreenView::HideLoadingScreen() {
  if (tipRotation_.IsRunning()) StopCoroutine(tipRotation_);
  tipRotation_ = {};
  StopProgressRoutine();
  if (stallWatcher_.IsRunning()) StopCoroutine(stallWatcher_);
  stallWatcher_ = {};
  // Makes an intro callback that is still pending find an outdated token and do nothing.
  ++introToken_;
  // A stopped creep never reaches its own last line, so the flag has to be cleared by hand.
  creeping_ = false;
  SetVisible(root_.get(), false);
  SetVisible(container_.get(), false);
  if (auto object = GetGameObject()) object->SetActive(false);
}

void LoadingScreenView::EnsureElements() {
  auto root = DocumentRoot();
  // Elements are looked up again when the document root has changed or when any of these was not
  // found last time.
  bool known = root && root == root_ && barFill_ && statusLabel_ && tipLabel_ &&
               std::all_of(dots_.begin(), dots_.end(), [](const auto& dot) { return dot != nullptr; });
  if (known) return;
  root_ = root;
  if (!root_) return;
  container_ = root_->Q(ContainerName);
  if (!container_) container_ = root_;
  barFill_ = root_->Q(BarFillName);
  statusLabel_ = root_->Q<engine::ui::Label>(StatusLabelName);
  tipLabel_ = root_->Q<engine::ui::Label>(TipLabelName);
  for (int i = 0; i < StepCount; ++i) dots_[i] = root_->Q(std::string(StepDotPrefix) + std::to_string(i));
  // After ClearSteps currentStep_ is -1, which matches no dot, so none is lit.
  int active = std::min(currentStep_, StepCount - 1);
  for (int i = 0; i < StepCount; ++i) {
    if (dots_[i]) dots_[i]->EnableInClassList(ActiveDotClass, i == active);
  }
}

void LoadingScreenView::SetVisible(VisualElement* element, bool visible) {
  if (!element) return;
  element->Style().display = visible ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

void LoadingScreenView::PlayIntro() {
  if (!container_) return;
  int token = ++introToken_;
  container_->RemoveFromClassList(ShownClass);
  container_->AddToClassList(EnteringClass);
  std::weak_ptr<VisualElement> weak = container_;
  // The shown class is added later by the scheduler, so the container first has the entering class
  // alone. The token lets only the latest intro finish.
  container_->Schedule()
      .Execute([this, token, weak] {
        auto container = weak.lock();
        if (container && token == introToken_) container->AddToClassList(ShownClass);
      })
      ->StartingIn(1);
}

void LoadingScreenView::StopProgressRoutine() {
  if (progressRoutine_.IsRunning()) StopCoroutine(progressRoutine_);
  progressRoutine_ = {};
}

void LoadingScreenView::ResetProgress() {
  StopProgressRoutine();
  creeping_ = false;
  // Written directly, because SetLoadingProgress could refuse to go back to 0.
  progress_ = 0.0f;
  RenderLoadingProgress();
  SetStatusText("");
  StartStallWatcher();
}

void LoadingScreenView::StartStallWatcher() {
  // One watcher at a time: a reset replaces the previous one.
  if (stallWatcher_.IsRunning()) StopCoroutine(stallWatcher_);
  stallWatcher_ = StartCoroutine(StallWatcher());
}

void LoadingScreenView::SetLoadingProgress(float value) {
  // Below MonotonicBelow progress can't fall: if 0.4 is under that limit, a report of 0.2 leaves
  // it at 0.4. From the limit upwards a lower value is accepted.
  if (progress_ < MonotonicBelow && progress_ > value) value = progress_;
  // A reported value takes over from the creep. A running tween has creeping_ false, so it can
  // call this method without stopping itself.
  if (creeping_) {
    StopProgressRoutine();
    creeping_ = false;
  }
  progress_ = std::clamp(value, 0.0f, 1.0f);
  RenderLoadingProgress();
}

void LoadingScreenView::AnimateProgress(float durationSeconds) {
  StopProgressRoutine();
  creeping_ = false;
  progressRoutine_ = StartCoroutine(ProgressTween(durationSeconds));
}

engine::Routine LoadingScreenView::ProgressTween(float durationSeconds) {
  float elapsed = 0.0f;
  while (elapsed < durationSeconds) {
    SetLoadingProgress(std::clamp(elapsed / durationSeconds, 0.0f, 1.0f));
    co_yield nullptr;
    elapsed += engine::Time::DeltaTime();
  }
}

void LoadingScreenView::RenderLoadingProgress() {
  // Progress 0.45, for instance, gives a width of 45 percent and step 2.
  if (barFill_) barFill_->Style().width = engine::ui::Length::Percent(progress_ * 100.0f);
  SetLoadingStep(StepForProgress(progress_));
}

void LoadingScreenView::SetStatusText(std::string_view text) {
  if (statusLabel_) statusLabel_->SetText(std::string(text));
}

void LoadingScreenView::SetTips(std::vector<std::string> tips) { tips_ = std::move(tips); }

void LoadingScreenView::SetLoadingStep(int index) {
  // An unchanged or out-of-range index leaves the dots as they are.
  if (index < 0 || index >= StepCount || index == currentStep_) return;
  for (int i = 0; i < StepCount; ++i) {
    if (dots_[i]) dots_[i]->EnableInClassList(ActiveDotClass, i == index);
  }
  currentStep_ = index;
}

void LoadingScreenView::ClearSteps() {
  for (auto& dot : dots_) {
    if (dot) dot->RemoveFromClassList(ActiveDotClass);
  }
  currentStep_ = -1;
}

void LoadingScreenView::ResetSteps() {
  // Clearing sets currentStep_ to -1; otherwise SetLoadingStep(0) would return early when step 0
  // was already current.
  ClearSteps();
  SetLoadingStep(0);
}

void LoadingScreenView::SetStepForProgress(float value) { SetLoadingStep(StepForProgress(value)); }

engine::Routine LoadingScreenView::StallWatcher() {
  float remembered = progress_;
  float idle = 0.0f;
  while (true) {
    co_yield engine::WaitForSeconds{StallCheckSeconds};
    idle += StallCheckSeconds;
    // Idle time grows by whole check intervals, and a change seen at a check sets it back to 0.
    if (!Approximately(progress_, remembered)) {
      remembered = progress_;
      idle = 0.0f;
    }
    if (idle >= StallSeconds && !creeping_) {
      // The creep needs the shared handle, so a tween still held there is stopped first. The
      // watcher's work is then done and it ends.
      StopProgressRoutine();
      progressRoutine_ = StartCoroutine(CreepingProgress());
      stallWatcher_ = {};
      co_return;
    }
  }
}

engine::Routine LoadingScreenView::CreepingProgress() {
  creeping_ = true;
  while (progress_ < 1.0f) {
    // Changes progress_ directly, since SetLoadingProgress would stop this very routine while
    // creeping_ is set. A step averages 1/1920 and a wait 0.125 seconds, so going from 0 to 1
    // would take about 240 seconds.
    progress_ = std::min(1.0f, progress_ + UiRandom::Range(0.8f, 1.2f) / 1920.0f);
    RenderLoadingProgress();
    co_yield engine::WaitForSeconds{UiRandom::Range(0.05f, 0.2f)};
  }
  creeping_ = false;
}

}  // namespace velmora
