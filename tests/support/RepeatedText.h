#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::testing {

// `piece` written `times` times: the long hostile inputs of the tests and
// benchmarks of text readers ("(1)" ten thousand times, 40 KB of blanks).
inline std::string Repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace velmora::testing
