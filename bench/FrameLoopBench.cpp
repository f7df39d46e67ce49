// Cost of one engine frame with many live components and pending timers.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

// Update does a single float addition, so the frame time mostly reflects the engine's
// per-component work.
class Spinner : public engine::MonoBehaviour {
 public:
  void Update() override { angle_ += 0.5f; }

 private:
  float angle_ = 0.0f;
};

void BM_FrameWithComponentsAndTimers(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  // Declared after dir, so the runtime is destroyed before the folder it was given.
  engine::Runtime runtime(options);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject::Create("spinner")->AddComponent<Spinner>();
  }
  std::vector<engine::Task<void>> timers;
  timers.reserve(static_cast<std::size_t>(count));
  // Delays differ by one: a count of 1,000 gives 3,600,000 to 3,600,999, no two equal.
  for (int i = 0; i < count; ++i) timers.push_back(engine::Delay(3'600'000 + i));
  // One frame runs untimed, keeping first-frame work out of the figures.
  runtime.RunFrame();
  // Created after the set-up, so building the objects and timers isn't counted.
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) runtime.RunFrame();
  state.counters["components"] = count;
  // Read after the loop: a value below components means some timers ended early.
  state.counters["timers"] = static_cast<double>(runtime.Timers().PendingCount());
}
BENCHMARK(BM_FrameWithComponentsAndTimers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
