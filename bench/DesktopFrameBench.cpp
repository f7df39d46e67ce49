// Frame time of the desktop front-end drawing the whole sample model (every
// part and layer visible) in a 1280 x 800 and a 1920 x 1080 window, on whatever OpenGL the
// display offers (Mesa's software renderer under Xvfb). One iteration is one
// engine frame: input, scene and UI drawing into the window's back buffer and
// present, waited for to the end (glFinish). No vertical sync. Besides the
// wall time each figure gives the processor time of all the process's threads
// per frame (the software renderer's own included).
// Without a DISPLAY the benchmark starts its own Xvfb.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include <sys/resource.h>

#include "XvfbDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/GlApi.h"
#include "engine/desktop/SampleScene.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

struct Window {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir{"velmora-bench"};
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::DesktopFrontEnd> frontEnd;
  std::shared_ptr<engine::GameObject> model;
  std::string error;

  Window(int width, int height) {
    if (!velmora::testing::XvfbDisplay::Ensure(error, "1920x1080x24")) return;
    engine::RuntimeOptions options;
    options.persistentDataPath = dir.Path();
    runtime = std::make_unique<engine::Runtime>(options);
    engine::DesktopOptions desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.rememberPlacement = false;
    desktop.vsync = false;
    desktop.audio = false;
    frontEnd = engine::DesktopFrontEnd::Open(desktop, error);
    if (!frontEnd) return;
    model = engine::sample_scene::LoadModel(error);
    if (!model) return;
    engine::sample_scene::AddFramingCamera(engine::sample_scene::RendererBounds(*model));
    runtime->RunFrames(3);  // meshes uploaded
  }
  ~Window() {
    frontEnd.reset();
    runtime.reset();
  }
  bool Ready(benchmark::State& state) {
    if (frontEnd && model) return true;
    state.SkipWithError(error.c_str());
    return false;
  }
};

// One window at a time, opened again when a benchmark asks for another size.
Window& TheWindow(const benchmark::State& state) {
  static std::unique_ptr<Window> window;
  static std::pair<std::int64_t, std::int64_t> size;
  const std::pair wanted(state.range(0), state.range(1));
  if (!window || size != wanted) {
    window.reset();
    window = std::make_unique<Window>(static_cast<int>(wanted.first), static_cast<int>(wanted.second));
    size = wanted;
  }
  return *window;
}

// Processor time of the whole process (the renderer's own threads as well),
// in milliseconds: on a busy machine the wall time of a frame drawn by many
// threads swings with the other load, this much less.
double ProcessCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void RunFrames(benchmark::State& state, Window& window) {
  double cpuStart = ProcessCpuMilliseconds();
  for (auto _ : state) {
    window.runtime->RunFrame();
    glFinish();
  }
  state.counters["cpu ms, all threads"] =
      (ProcessCpuMilliseconds() - cpuStart) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  const auto& stats = window.frontEnd->GetSceneRenderer().LastStats();
  state.counters["draw calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SampleModelFrame(benchmark::State& state) {
  auto& window = TheWindow(state);
  if (!window.Ready(state)) return;
  RunFrames(state, window);
}
BENCHMARK(BM_SampleModelFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The transparent display mode's look: every part but one drawn as a ghost
// at 0.3 opacity (blended, sorted back to front, no depth writes).
void BM_SampleModelGhostedFrame(benchmark::State& state) {
  auto& window = TheWindow(state);
  if (!window.Ready(state)) return;
  auto ghost = std::make_shared<engine::Material>(engine::Shader::Find("Standard"), "Ghost");
  ghost->SetMainColor({0.8f, 0.85f, 0.9f, 0.3f});
  ghost->SetFloat("_Mode", 3.0f);
  ghost->SetInt("_SrcBlend", 5);
  ghost->SetInt("_DstBlend", 10);
  ghost->SetInt("_ZWrite", 0);
  ghost->EnableKeyword("_ALPHABLEND_ON");
  ghost->SetRenderQueue(3000);
  std::vector<std::pair<std::shared_ptr<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>>> saved;
  bool first = true;
  for (const auto& renderer : window.model->GetComponentsInChildren<engine::MeshRenderer>()) {
    saved.emplace_back(renderer, renderer->GetSharedMaterials());
    if (first) {
      first = false;
      continue;
    }
    renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(renderer->GetSharedMaterials().size(), ghost));
  }
  RunFrames(state, window);
  for (auto& [renderer, materials] : saved) renderer->SetSharedMaterials(materials);
}
BENCHMARK(BM_SampleModelGhostedFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The fixed cost of a frame: clearing, the copy to the window and presenting.
void BM_EmptyFrame(benchmark::State& state) {
  auto& window = TheWindow(state);
  if (!window.Ready(state)) return;
  window.model->SetActive(false);
  RunFrames(state, window);
  window.model->SetActive(true);
}
BENCHMARK(BM_EmptyFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
