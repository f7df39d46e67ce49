// One engine frame of the 3D viewer with the whole sample model loaded: the
// input manager reads the mouse, the orbit camera turns, zooms (casting for
// the pivot under the view centre) and follows its rig, and the tap picker
// casts a click into the model and selects what it hits.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSimulator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/KeywordPickHandler.h"
#include "viewer/picking/PickDispatcher.h"
#include "viewer/picking/PickingSwitch.h"
#include "viewer/picking/RecentPickTracker.h"
#include "viewer/picking/StructurePickHandler.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/selection/SelectionService.h"
#include "viewer/support/SampleModelScene.h"
#include "viewer/support/ViewerDoubles.h"

namespace {

using namespace velmora;
using engine::InputSimulator;
using engine::Vector2;

// The viewer scene over the loaded model, on the simulated clock.
class ViewerScene {
 public:
  bool Open() {
    engine::RuntimeOptions options;
    options.persistentDataPath = dir_.Path();
    runtime_ = std::make_unique<engine::Runtime>(options);
    if (!model_.Load(*runtime_)) return false;

    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->GetTransform()->SetPositionAndRotation({0, 1.0f, 2.5f}, engine::Quaternion::LookRotation({0, 0, -1}));

    auto journal = testing::NewJournal();
    auto log = std::make_shared<ConsoleLogService>();
    auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
    set_ = std::make_shared<SelectedSet>();
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->SetActive(false);
    auto input = viewer->AddComponent<InputManager>();
    input->Construct(std::make_shared<ViewerInputSettings>(), nullptr);
    auto orbit = viewer->AddComponent<OrbitCameraController>();
    orbit->Construct(input, std::make_shared<ViewerInputSettings>(), settings, nullptr, set_, nullptr);
    auto selection = std::make_shared<SelectionService>(set_, orbit, std::make_shared<testing::RecordingMaterials>(),
                                                        std::make_shared<testing::JournalInfoState>(journal),
                                                        std::make_shared<testing::TableInfoProvider>(), settings,
                                                        nullptr);
    auto tracker = std::make_shared<RecentPickTracker>(std::make_shared<testing::JournalVisibility>(journal));
    auto dispatcher = std::make_shared<PickDispatcher>(
        log,
        std::vector<std::shared_ptr<IPickHandler>>{std::make_shared<KeywordPickHandler>(selection),
                                                   std::make_shared<StructurePickHandler>(selection, tracker)},
        selection, std::make_shared<PickingSwitch>());
    auto picker = viewer->AddComponent<TapPicker>();
    picker->Construct(input, dispatcher);
    viewer->SetActive(true);
    journal_ = journal;
    runtime_->RunFrames(2);
    return true;
  }
  void Frame() {
    runtime_->RunFrame();
    journal_->clear();
  }
  Vector2 ScreenOf(const char* structure) {
    for (const auto& [name, probe] : model_.probes) {
      if (name == structure) return Vector2(camera_->WorldToScreenPoint(probe));
    }
    return {640, 400};
  }
  std::size_t Structures() const { return model_.registry->structures.size(); }
  const std::shared_ptr<SelectedSet>& Selection() const { return set_; }

 private:
  velmora::testing::ConsoleCapture console_;
  velmora::testing::TempDir dir_{"velmora-bench"};
  std::unique_ptr<engine::Runtime> runtime_;
  testing::SampleModelScene model_;
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<SelectedSet> set_;
  testing::Journal journal_;
};

void BM_ViewerFrameIdle(benchmark::State& state) {
  ViewerScene scene;
  if (!scene.Open()) return state.SkipWithError("the sample model has not been generated");
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) scene.Frame();
  state.counters["structures"] = static_cast<double>(scene.Structures());
}
BENCHMARK(BM_ViewerFrameIdle)->Unit(benchmark::kMicrosecond);

// A left drag: every frame the pointer moves 6 pixels and the rig turns.
void BM_ViewerFrameOrbitDrag(benchmark::State& state) {
  ViewerScene scene;
  if (!scene.Open()) return state.SkipWithError("the sample model has not been generated");
  Vector2 pointer{400, 400};
  InputSimulator::MoveMouse(pointer);
  InputSimulator::PressMouse(0, pointer);
  scene.Frame();
  float step = 6.0f;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    if (pointer.x > 900 || pointer.x < 300) step = -step;
    pointer.x += step;
    InputSimulator::MoveMouse(pointer);
    scene.Frame();
  }
  InputSimulator::ReleaseMouse(0);
}
BENCHMARK(BM_ViewerFrameOrbitDrag)->Unit(benchmark::kMicrosecond);

// A wheel notch every frame, alternately in and out: each step casts for
// the pivot under the view centre (and round it when the centre misses).
void BM_ViewerFrameWheelZoom(benchmark::State& state) {
  ViewerScene scene;
  if (!scene.Open()) return state.SkipWithError("the sample model has not been generated");
  InputSimulator::MoveMouse({640, 400});
  scene.Frame();
  float notches = 1.0f;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    InputSimulator::Scroll(notches);
    notches = -notches;
    scene.Frame();
  }
}
BENCHMARK(BM_ViewerFrameWheelZoom)->Unit(benchmark::kMicrosecond);

// A click on a structure, alternately two structures: the pointer comes to
// rest, then the press frame and the release frame, where the picker casts
// into the model and the selection changes.
void BM_ViewerFrameClickPick(benchmark::State& state) {
  ViewerScene scene;
  if (!scene.Open()) return state.SkipWithError("the sample model has not been generated");
  const char* targets[] = {"Heart", "Mandible"};
  Vector2 where[] = {scene.ScreenOf(targets[0]), scene.ScreenOf(targets[1])};
  int next = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    InputSimulator::MoveMouse(where[next]);
    scene.Frame();
    InputSimulator::PressMouse(0, where[next]);
    scene.Frame();
    InputSimulator::ReleaseMouse(0, where[next]);
    scene.Frame();
    next = 1 - next;
  }
  state.counters["selected"] = static_cast<double>(scene.Selection()->Items().size());
  state.SetLabel("three frames (rest, press, release) per iteration");
}
BENCHMARK(BM_ViewerFrameClickPick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
