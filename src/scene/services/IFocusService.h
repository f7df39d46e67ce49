#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace velmora {

// Requests to show structures with the camera. Structures with a stored
// camera view in their record move the camera there; everything else is
// framed by its renderer bounds. Offsets are pixels; values that are not
// finite or negative count as 0.
class IFocusService {
 public:
  virtual ~IFocusService() = default;

  // Frames the marker object of the selection, else its first object, else
  // the whole model.
  virtual void FocusSelection() = 0;
  // The stored view, else a 0.4 s swing of the camera round the object;
  // false for a missing object.
  virtual bool FocusObjectSmoothly(const std::shared_ptr<engine::GameObject>& object) = 0;
  // The stored view, else the object's bounds; then the object joins or
  // replaces the selection.
  virtual void FocusOn(const std::shared_ptr<engine::GameObject>& object) = 0;
  // The bounds of all the objects (nothing for none).
  virtual void FocusOnObjects(const std::vector<std::shared_ptr<engine::GameObject>>& objects) = 0;
  // The bounds of the whole loaded model.
  virtual void FocusWholeModel() = 0;
  virtual void SetVerticalOffset(float y) = 0;
  virtual void SetScreenOffset(float x, float y) = 0;
  virtual void SetViewportInsets(float left, float bottom) = 0;
  // The orbit camera's MoveTo, unchanged.
  virtual void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
                      bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) = 0;
};

}  // namespace velmora
