#pragma once

#include "viewer/state/ViewerStateSnapshot.h"

namespace velmora {

// The saved viewer state, as the stand-alone viewer's start reads it.
class IViewerStateStore {
 public:
  virtual ~IViewerStateStore() = default;
  // The stored state; false (and a default snapshot) when there is none
  // usable.
  virtual bool TryLoad(ViewerStateSnapshot& snapshot) = 0;
  // Puts the saved selection and camera pose back into the scene.
  virtual void Apply(const ViewerStateSnapshot& snapshot) = 0;
};

}  // namespace velmora
