#pragma once

#include "engine/core/Event.h"

namespace velmora {

// The two region step buttons of the main viewer: step B moves onward
// through the region steps of the loaded content, step A back.
class IRegionStepPanel {
 public:
  virtual ~IRegionStepPanel() = default;

  // (step B enabled, step A enabled)
  virtual engine::Event<bool, bool>& ButtonStatesChanged() = 0;
  // Whether the step buttons are shown at all.
  virtual engine::Event<bool>& PanelVisibilityChanged() = 0;
  // Whether the download panel is shown (not raised by the step panel).
  virtual engine::Event<bool>& DownloadPanelVisibilityChanged() = 0;
  // After every state update.
  virtual engine::Event<>& StateUpdated() = 0;

  // Refreshes the navigator, then updates the state.
  virtual void Refresh() = 0;
  virtual void UpdateState() = 0;
  // Fire and forget: each runs its step when it is allowed.
  virtual void StepB() = 0;
  virtual void StepA() = 0;
};

}  // namespace velmora
