#pragma once

#include <memory>

#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// Every screen of the full application in one list: the screen pairs, the
// stand-alone panels and the route names. Each subsystem's screens join the
// list here when they are built; a name is looked up first match first.
class ApplicationScreens {
 public:
  static std::shared_ptr<ScreenRegistry> CreateRegistry();
};

}  // namespace velmora
