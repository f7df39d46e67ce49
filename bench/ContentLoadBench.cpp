// Loading the whole sample anatomical model through the content system: the
// "model" label's prefabs located in the generated catalogue, loaded a frame
// budget at a time, then released. Counters: the frames the load spanned
// and the parts loaded.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

void BM_LoadSampleModelThroughContent(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);
  std::size_t parts = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto model = engine::ContentSystem::LoadAssetsAsync<engine::Prefab>("model");
    auto start = runtime.FrameCount();
    runtime.RunUntil([&] { return model.IsDone(); }, 600.0);
    frames = runtime.FrameCount() - start;
    if (model.Status() != engine::AsyncOperationStatus::Succeeded) {
      state.SkipWithError("the sample model did not load (build the velmora_sample_model target)");
      return;
    }
    parts = model.Result().size();
    model.Release();
  }
  state.counters["parts"] = static_cast<double>(parts);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoadSampleModelThroughContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
