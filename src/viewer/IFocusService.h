#pragma once

namespace velmora {

// Camera framing requests (owned by the 3D viewer); the operations the scene
// model calls.
class IFocusService {
 public:
  virtual ~IFocusService() = default;

  // Frames the current selection (the whole model when nothing is selected).
  virtual void FocusSelection() = 0;
  // Frames the whole loaded model.
  virtual void FocusWholeModel() = 0;
};

}  // namespace velmora
