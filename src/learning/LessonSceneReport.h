#pragma once

#include <string>
#include <string_view>

#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// What the scene of an opened lesson holds, for the log a support report
// carries when a lesson shows nothing: the parts under the model root, the
// renderers that draw, the box they fill and the camera that looks at them.
class LessonSceneReport {
 public:
  static constexpr std::string_view kNoRoot = "no model root";
  static constexpr std::string_view kNoCamera = "no main camera";

  // The direct children of the model root; 0 without a root.
  static int CountLoadedParts(ISceneFacade& scene);
  // Enabled renderers under the root (inactive objects searched too) whose
  // object is active in the hierarchy; 0 without a root.
  static int CountVisibleRenderers(ISceneFacade& scene);
  // One line: the label, then the part and renderer counts, the visible
  // renderers' union bounds (centre and size), the main camera's position,
  // rotation (Euler degrees) and background, and where the orbit camera is
  // heading.
  static std::string Describe(ISceneFacade& scene, std::string_view label);
};

}  // namespace velmora::learning
