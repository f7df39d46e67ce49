#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The services of the main viewer screen, one instance each: the scene tool
// actions, the structure finder, the region step panel and the content
// packages.
class ViewerServicesInstaller {
 public:
  explicit ViewerServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
