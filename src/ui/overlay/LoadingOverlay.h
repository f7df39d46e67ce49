/*
 * Keeps one count for holders with and without a token, and tracks apart from it whether the panel
 * is up and whether a hide is waiting. The count can be zero while the panel is still visible,
 * during the rest of its minimum time. An instance has to be owned by a shared_ptr, because tokens
 * and the delayed hide reach it through weak_from_this.
 */
#pragma once

#include <chrono>
#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

// Counts the overlay's holders over the status panel's busy panel. Without a
// status panel it is inert (tokens are still handed out).
class LoadingOverlay final : public ILoadingOverlay, public std::enable_shared_from_this<LoadingOverlay> {
 public:
  static constexpr double MinimumVisibleSeconds = 3.0;

  using Deps = engine::Inject<engine::InjectOptional<IStatusPanel>>;
  explicit LoadingOverlay(std::shared_ptr<IStatusPanel> statusPanel);
  ~LoadingOverlay() override;

  LoadingOverlayToken Acquire(std::string_view text) override;
  void Show(std::string_view text) override;
  void Release() override;

  bool IsVisible() const override { return visible_; }
  engine::Event<bool>* VisibilityChanged() override { return &visibilityChanged_; }

  int Holders() const { return holders_; }
  bool IsHidePending() const { return pendingHide_ != nullptr; }

 private:
  void AddHolder(std::string_view text);
  void HideWhenDue();
  void CancelPendingHide();
  void SetVisible(bool visible);
  engine::Task<void> DelayedHideAsync(double remainingSeconds, engine::CancellationToken token);

  std::shared_ptr<IStatusPanel> statusPanel_;
  int holders_ = 0;
  // Set when the count goes from zero to one; further holders do not move it.
  std::chrono::system_clock::time_point shownAt_{};
  // Cancels the waiting hide; null when none waits.
  std::unique_ptr<engine::CancellationTokenSource> pendingHide_;
  // Written only by SetVisible, so the event fires just on a real change.
  bool visible_ = false;
  engine::Event<bool> visibilityChanged_;
};

}  // namespace velmora
