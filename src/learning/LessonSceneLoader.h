#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// Puts a lesson's parts (LessonPartNames) into the shared scene, the same
// way for every screen that opens a lesson: the parts under the model root
// go, the parts load as the scene's content (a full model load, so the
// registry holds them and the region state knows the content id; a part no
// content catalogue lists is a warning of the load, not a failure), the
// region key becomes the one the parts' structures share, and the camera
// starts afresh framing the whole model.
class LessonSceneLoader {
 public:
  // Destroys the parts under the model root (nothing before a model loaded).
  static void ClearModelRoot(ISceneFacade& scene);
  // The single region of the names' structure records, else the default key.
  static std::string RegionKeyOf(const std::vector<std::string>& names, const StructureCatalog* structures);
  // The load's progress (0 to 1) goes to `progress` while it runs. Failures
  // and cancellation reach the caller.
  static engine::Task<void> LoadPartsAsync(std::shared_ptr<ISceneFacade> scene, std::vector<std::string> parts,
                                           std::shared_ptr<StructureCatalog> structures,
                                           std::function<void(float)> progress, engine::CancellationToken token);
  // Pivot forgotten, camera back to its start, pivot chosen again, whole model framed.
  static void ResetCameraFraming(ISceneFacade& scene);
};

}  // namespace velmora::learning
