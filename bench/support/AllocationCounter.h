#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench {

// Heap allocations (operator new, every form) the program made so far; the
// benchmark programs count them so a figure can say what an iteration
// allocates.
std::uint64_t AllocationCount();

// Sets the `allocs_per_iter` counter of a benchmark: made before its loop,
// it counts what the loop allocated once it goes out of scope.
class AllocationsPerIteration {
 public:
  explicit AllocationsPerIteration(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
  AllocationsPerIteration(const AllocationsPerIteration&) = delete;
  AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;
  ~AllocationsPerIteration() {
    const auto iterations = std::max<benchmark::IterationCount>(state_.iterations(), 1);
    state_.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCount() - start_) / static_cast<double>(iterations);
  }

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

}  // namespace bench
