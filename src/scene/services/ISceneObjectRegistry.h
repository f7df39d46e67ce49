#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/services/VisibilitySnapshot.h"

namespace velmora {

// The objects of the loaded anatomical model (owned by the 3D viewer).
class ISceneObjectRegistry {
 public:
  virtual ~ISceneObjectRegistry() = default;

  // The structure objects of the current model; entries may have been
  // destroyed since they were registered (callers skip them).
  virtual std::vector<std::shared_ptr<engine::GameObject>> AllStructures() = 0;
  // The root object of the loaded model, or null while no model is loaded.
  virtual std::shared_ptr<engine::GameObject> ModelRoot() = 0;
  // What the quiz is handed: which structures are shown now, named by the
  // loaded content.
  virtual VisibilitySnapshot CaptureVisibility() = 0;
  // Shows exactly the snapshot's structures (those already in that state are
  // left alone) and keeps a copy as the current snapshot; null does nothing.
  virtual void RestoreVisibility(const VisibilitySnapshot* snapshot) = 0;
};

}  // namespace velmora
