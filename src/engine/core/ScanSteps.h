#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Counts the characters that the application's scanners of outside text
// (log redaction, form checks, name normalisation) step over on the calling
// thread. Tests and fuzz targets read the count around a call to check that
// the work grows linearly with the input, without timing anything.
class ScanSteps {
 public:
  static void Add(std::size_t steps) noexcept { count_ += steps; }
  // The steps since the last Take; the count starts again from zero.
  static std::size_t Take() noexcept { return std::exchange(count_, 0); }

 private:
  static inline thread_local std::size_t count_ = 0;
};

}  // namespace engine
