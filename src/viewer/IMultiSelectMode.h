#pragma once

namespace velmora {

// The multi-selection switch of the 3D viewer; the operation the scene
// model calls.
class IMultiSelectMode {
 public:
  virtual ~IMultiSelectMode() = default;

  // Clears the current selection through the selection service.
  virtual void ClearSelection() = 0;
};

}  // namespace velmora
