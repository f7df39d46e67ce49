#pragma once

#include <string>
#include <vector>

namespace velmora {

// The tips shown while something loads, in the current language.
class ILoadingTips {
 public:
  virtual ~ILoadingTips() = default;
  // A new list of the current tips.
  virtual std::vector<std::string> GetTips() = 0;
};

}  // namespace velmora
