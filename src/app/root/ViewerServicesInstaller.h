#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The main viewer's services, one instance each.
class ViewerServicesInstaller {
 public:
  explicit ViewerServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
