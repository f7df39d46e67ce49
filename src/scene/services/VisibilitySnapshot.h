#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Which structures of the loaded model were visible: taken when a quiz
// starts and put back when the user leaves its results. Its name is the
// content id it was taken on.
struct VisibilitySnapshot {
  std::string Name;
  std::vector<std::string> VisibleKeys;

  // The names of the live structures among `structures` that are active.
  static VisibilitySnapshot Capture(const std::vector<std::shared_ptr<engine::GameObject>>& structures,
                                    std::string name);
  // Makes every live structure active exactly when its name is in the
  // snapshot (objects already in that state are left alone).
  static void Restore(const std::vector<std::shared_ptr<engine::GameObject>>& structures,
                      const VisibilitySnapshot& snapshot);
};

}  // namespace velmora
