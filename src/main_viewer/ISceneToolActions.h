#pragma once

#include "engine/core/Event.h"

namespace velmora {

// What the scene tool buttons show, in one record.
struct SceneToolState {
  bool MultiSelectOn = false;
  bool PickTrackerOn = false;
  bool Isolated = false;
  bool ColourCodingOn = false;
  // More than one linked-visibility step is recorded.
  bool LinkedVisibilityActive = false;
  bool PinsShown = false;
  // At least one present object is selected.
  bool HasSelection = false;
};

// The main viewer's scene tool buttons performed on the scene. Each action
// reports itself to analytics and publishes the resulting tool state.
class ISceneToolActions {
 public:
  virtual ~ISceneToolActions() = default;

  virtual engine::Event<const SceneToolState&>& StateChanged() = 0;
  // The tools were reset (the region steps follow).
  virtual engine::Event<>& ToolsChanged() = 0;
  // A tool wants its one-time notice shown.
  virtual engine::Event<>& Notice() = 0;

  virtual void ResetTools() = 0;
  // Reads the pins flag of the shown structure information again.
  virtual void RefreshPinsFlag() = 0;
  virtual void HideSelected() = 0;
  virtual void ResetCamera() = 0;
  virtual void ToggleColorCoding() = 0;
  virtual void ToggleIsolation() = 0;
  virtual void TogglePickTrackerMode() = 0;
  virtual void ToggleMultiSelect() = 0;
  virtual void TogglePinsOfSelected() = 0;
  virtual void PublishState() = 0;
};

}  // namespace velmora
