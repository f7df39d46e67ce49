#pragma once

namespace velmora {

// The multi-selection switch of the 3D viewer: the multi-select setting,
// under which a pick toggles the structure within the selection.
class IMultiSelectMode {
 public:
  virtual ~IMultiSelectMode() = default;

  virtual bool IsOn() = 0;
  // Clears the current selection through the selection service.
  virtual void ClearSelection() = 0;
  // Stores the setting (and saves the settings when it changed).
  virtual void SetOn(bool on) = 0;
  // Flips the setting; answers the new value.
  virtual bool Toggle() = 0;
};

}  // namespace velmora
