#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "scene/services/IFocusService.h"
#include "viewer/input/IInputFrameHandler.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/input/ViewerInputSettings.h"
#include "viewer/picking/IPickingSwitch.h"
#include "viewer/picking/IRecentPickTracker.h"

namespace velmora {

// Two clicks at most DoubleClickInterval apart frame the selection (each of
// them also picks on its own). A double click whose clicks hid a structure
// in the hide-on-pick mode does not frame; nothing is counted while picking
// is off.
class DoubleClickDetector : public engine::MonoBehaviour, public IInputFrameHandler {
 public:
  using Interfaces = engine::Interfaces<IInputFrameHandler>;
  using Deps = engine::Inject<IInputFrameSource, IFocusService, IRecentPickTracker, IPickingSwitch, ViewerInputSettings>;
  void Construct(std::shared_ptr<IInputFrameSource> inputSource, std::shared_ptr<IFocusService> focus,
                 std::shared_ptr<IRecentPickTracker> tracker, std::shared_ptr<IPickingSwitch> picking,
                 std::shared_ptr<ViewerInputSettings> settings);

  void OnInputFrame(InputFrame frame) override;

  bool IsWaitingForSecondClick() const { return waiting_; }

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Reset() {
    waiting_ = false;
    lastClickTime_ = -1.0;
  }

  std::shared_ptr<IInputFrameSource> inputSource_;
  std::shared_ptr<IFocusService> focus_;
  std::shared_ptr<IRecentPickTracker> tracker_;
  std::shared_ptr<IPickingSwitch> picking_;
  std::shared_ptr<ViewerInputSettings> settings_;
  // Scaled engine time of the first click; -1 while not waiting.
  double lastClickTime_ = -1.0;
  bool waiting_ = false;
  bool subscribed_ = false;
};

}  // namespace velmora
