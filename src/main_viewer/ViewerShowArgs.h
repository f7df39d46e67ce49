#pragma once

#include <optional>
#include <string>

#include "ui/screens/ScreenArgs.h"

namespace velmora {

// What the main viewer reads of the arguments it is shown with: a first
// argument that is the boolean true marks a return (from the loading flow or
// the stand-alone start), any other first argument that is a text names the
// structure to select.
struct ViewerShowArgs {
  int Count = 0;
  bool IsReturn = false;
  std::optional<std::string> SelectionName;

  static ViewerShowArgs From(const ScreenArgs& args);
};

}  // namespace velmora
