#pragma once

#include <string>

namespace velmora::learning {

// A link target read apart: the name and the options written after it.
struct LinkTargetSpec {
  std::string Name;
  bool EmphasisOn = false;
  bool EmphasisOff = false;
  bool NoSelect = false;
};

}  // namespace velmora::learning
