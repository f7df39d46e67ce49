#pragma once

#include <string>
#include <vector>

#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

// Which structures of the loaded model were visible: taken when a quiz
// starts and put back when the user leaves its results. Its name is the
// content id it was taken on.
struct VisibilitySnapshot {
  std::string Name;
  std::vector<std::string> VisibleKeys;

  static VisibilitySnapshot Capture(ISceneObjectRegistry& registry, std::string name);
  // Makes every registered structure active exactly when its name is in the
  // snapshot (objects already in that state are left alone).
  static void Restore(ISceneObjectRegistry& registry, const VisibilitySnapshot& snapshot);
};

}  // namespace velmora
