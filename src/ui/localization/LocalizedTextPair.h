#pragma once

#include <string>

namespace velmora {

// A built-in text in the two languages records carry their texts in: the
// Russian text first, then the English one.
struct LocalizedTextPair {
  std::string Russian;
  std::string English;
};

}  // namespace velmora
