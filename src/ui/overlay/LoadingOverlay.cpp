/*
 * Acquire and Show both end in AddHolder, which shows the panel for the first holder; Release
 * counts down and hands the last departure to HideWhenDue. That hides the panel at once or starts
 * DelayedHideAsync for what is left of the minimum time. A holder arriving during that wait
 * cancels it.
 */
#include "ui/overlay/LoadingOverlay.h"

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Time.h"

namespace velmora {

LoadingOverlay::LoadingOverlay(std::shared_ptr<IStatusPanel> statusPanel) : statusPanel_(std::move(statusPanel)) {}

LoadingOverlay::~LoadingOverlay() { CancelPendingHide(); }

LoadingOverlayToken LoadingOverlay::Acquire(std::string_view text) {
  AddHolder(text);
  return LoadingOverlayToken(weak_from_this());
}

void LoadingOverlay::Show(std::string_view text) { AddHolder(text); }

void LoadingOverlay::AddHolder(std::string_view text) {
  if (!statusPanel_) return;
  ++holders_;
  if (holders_ != 1) return;
  CancelPendingHide();
  // The minimum starts anew: shown at 0 s, released at 1 s and taken again at 2 s, the panel stays
  // until at least 5 s. It never went down, so SetVisible raises no event.
  shownAt_ = engine::Time::UtcNow();
  statusPanel_->ShowBusy(text);
  SetVisible(true);
}

void LoadingOverlay::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  visibilityChanged_.Invoke(visible);
}

void LoadingOverlay::Release() {
  if (holders_ <= 0) {
    holders_ = 0;
  } else if (--holders_ > 0) {
    return;
  }
  HideWhenDue();
}

void LoadingOverlay::CancelPendingHide() {
  if (!pendingHide_) return;
  // Moved out first, so pendingHide_ is already empty should Cancel resume the waiting coroutine
  // at once.
  auto pending = std::move(pendingHide_);
  pending->Cancel();
  pending->Dispose();
}

void LoadingOverlay::HideWhenDue() {
  if (!statusPanel_ || holders_ > 0) return;
  std::chrono::duration<double> visible = engine::Time::UtcNow() - shownAt_;
  // Released 1.2 s after showing, 1.8 s remain; from 3 s on the result is zero or less and the
  // panel hides now.
  double remaining = MinimumVisibleSeconds - visible.count();
  CancelPendingHide();
  if (remaining <= 0.0) {
    statusPanel_->HideBusy();
    SetVisible(false);
    return;
  }
  pendingHide_ = std::make_unique<engine::CancellationTokenSource>();
  DelayedHideAsync(remaining, pendingHide_->Token()).Forget();
}

engine::Task<void> LoadingOverlay::DelayedHideAsync(double remainingSeconds, engine::CancellationToken token) {
  // Keeps a shared overlay alive through the wait, because its members are read afterwards.
  auto self = weak_from_this().lock();
  try {
    co_await engine::DelaySeconds(remainingSeconds, token);
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  if (token.IsCancellationRequested() || holders_ > 0 || !statusPanel_) co_return;
  CancelPendingHide();
  statusPanel_->HideBusy();
  SetVisible(false);
}

}  // namespace velmora
