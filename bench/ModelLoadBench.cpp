// Loading the whole sample anatomical model: every content part read from
// its glTF file with mesh colliders, instantiated under one model root, and
// the first ray cast (which builds the collision trees).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/GltfLoader.h"
#include "engine/scene/Physics.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

// Lists the generated .glb files once, then times passes that load each file, place its instance
// under a fresh root and cast one ray. The runtime outlives the passes, so a completed pass
// destroys its root before the next begins. The files come in directory order, which the standard
// leaves unspecified.
std::vector<std::filesystem::path> ModelFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".glb") files.push_back(entry.path());
  }
  return files;
}

void BM_LoadWholeSampleModel(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);
  auto files = ModelFiles(runtime.GeneratedAssetsPath() / "models");
  if (files.empty()) {
    state.SkipWithError("the sample model has not been generated (build the velmora_sample_model target)");
    return;
  }
  int structures = 0;
  for (auto _ : state) {
    auto model = engine::GameObject::Create("Model");
    // Starts again in each pass, so the counter reports one model's structures and not the sum
    // over the passes.
    structures = 0;
    for (const auto& file : files) {
      auto result = engine::GltfLoader::LoadFile(file, {.addMeshColliders = true});
      if (!result) {
        state.SkipWithError(result.error.c_str());
        return;
      }
      auto part = result.prefab->Instantiate(&model->transform());
      structures += part->transform().GetChildCount();
    }
    // Timed with the loading because the first cast pays for the trees. The ray starts at z = 5,
    // height 1, and points towards negative z.
    benchmark::DoNotOptimize(engine::Physics::Raycast(engine::Ray({0, 1, 5}, {0, 0, -1})));
    // The teardown is untimed but immediate, so the next pass does not cast against the old model.
    state.PauseTiming();
    engine::Object::DestroyImmediate(model);
    state.ResumeTiming();
  }
  state.counters["parts"] = static_cast<double>(files.size());
  state.counters["structures"] = structures;
}
BENCHMARK(BM_LoadWholeSampleModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
