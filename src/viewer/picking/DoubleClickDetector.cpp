/*
 * Pairs clicks from the input frames by engine time and asks the focus service to frame the
 * selection on the second one. It listens only while subscribed, and disabling it also forgets a
 * first click.
 */
#include "viewer/picking/DoubleClickDetector.h"

#include "engine/core/Runtime.h"

namespace velmora {

void DoubleClickDetector::Construct(std::shared_ptr<IInputFrameSource> inputSource,
                                    std::shared_ptr<IFocusService> focus, std::shared_ptr<IRecentPickTracker> tracker,
                                    std::shared_ptr<IPickingSwitch> picking,
                                    std::shared_ptr<ViewerInputSettings> settings) {
  bool live = IsLive();
  // Must come before the source is replaced, because Unsubscribe removes the handler from whatever
  // inputSource_ holds.
  if (live) Unsubscribe();
  inputSource_ = std::move(inputSource);
  focus_ = std::move(focus);
  tracker_ = std::move(tracker);
  picking_ = std::move(picking);
  settings_ = std::move(settings);
  if (live) Subscribe();
}

void DoubleClickDetector::Subscribe() {
  if (subscribed_ || !inputSource_) return;
  inputSource_->InputFrameReady().Add(this, &DoubleClickDetector::OnInputFrame);
  subscribed_ = true;
}

void DoubleClickDetector::Unsubscribe() {
  if (!subscribed_) return;
  inputSource_->InputFrameReady().Remove(this, &DoubleClickDetector::OnInputFrame);
  subscribed_ = false;
}

void DoubleClickDetector::OnDisable() {
  Unsubscribe();
  Reset();
}

void DoubleClickDetector::OnInputFrame(InputFrame frame) {
  if (!frame.Clicked() || !settings_) return;
  if (!picking_->IsPickingEnabled()) {
    Reset();
    return;
  }
  double now = engine::Runtime::Current().Time();
  if (!waiting_) {
    waiting_ = true;
    lastClickTime_ = now;
    return;
  }
  // With an interval of 0.3, clicks at 1.0, 1.5 and 1.7 pair the last two: 1.5 is too late for 1.0
  // and becomes the new first click. A gap of exactly the interval still pairs.
  if (now - lastClickTime_ > settings_->DoubleClickInterval) {
    // Too late for a pair: this click starts a new wait.
    lastClickTime_ = now;
    return;
  }
  // Ends the pair before acting, so a third quick click starts a new one.
  Reset();
  if (tracker_->WasHiddenWithin(settings_->DoubleClickInterval)) return;
  focus_->FocusSelection();
}

}  // namespace velmora
