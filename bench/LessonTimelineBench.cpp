// Lesson timeline figures over the installed scene services and the sample
// model's head bones, for a lesson of 2,000 cues (one link every 100 ms of
// narration): a seek (progress and time reported after a jump in the
// narration, forward and back among fired cues), a seek forward onto the
// next cue (which fires it and applies it to the scene), and one playback
// frame (an engine frame plus the narration's time and progress handed to
// the timeline).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Camera.h"
#include "learning/LessonPlaybackBindings.h"
#include "learning/LessonTimelinePlayer.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/StructureGroupResolver.h"
#include "learning/StructureInfoTable.h"
#include "root/SceneServicesInstaller.h"
#include "root/ViewerServicesInstaller.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/support/SceneDoubles.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"
#include "ui/ShellTestSupport.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/support/ViewerDoubles.h"

namespace {

using namespace velmora;
using namespace velmora::learning;

// Together with the spacing this makes a lesson of 200,000 ms, with cues at 0, 100 and so on up to
// 199,900.
constexpr int kCues = 2000;
constexpr double kCueSpacingMs = 100;

class OneEntryCatalog final : public IEntryCatalog {
 public:
  // Reads the first entry without checking the list, so an entry has to be pushed before the first
  // lookup. An unknown id gives a null pointer.
  CatalogEntryPtr GetEntry(std::string_view id) override { return id == entries[0]->Id ? entries[0] : nullptr; }
  const std::vector<CatalogEntryPtr>& Entries() override { return entries; }
  std::vector<CatalogEntryPtr> entries;
};

// The installed scene with a 2,000-cue lesson started on it.
class LessonScene {
 public:
  // Builds the scene, loads the head bones and starts the lesson. Call it once, before any other
  // method: player_ and the runtime are null until then. On false the scene must not be used, as
  // the player may not have been resolved.
  bool Open() {
    engine::RuntimeOptions options;
    options.persistentDataPath = dir_.Path();
    runtime_ = std::make_unique<engine::Runtime>(options);
    // Log, analytics, sounds, navigation, device profile and texts are test doubles. The settings
    // store and service are the real ones, with the temporary folder as the runtime's data path.
    container_.Bind<ILogService>().FromInstance(std::make_shared<velmora::testing::RecordingLog>());
    container_.Bind<IAnalyticsService>().FromInstance(std::make_shared<velmora::testing::RecordingAnalytics>());
    container_.Bind<ISoundPlayer>().FromInstance(std::make_shared<velmora::testing::RecordingSounds>());
    container_.Bind<INavigationService>().FromInstance(std::make_shared<velmora::testing::RecordingNavigation>());
    container_.Bind<IDeviceProfile>().FromInstance(std::make_shared<velmora::testing::FixedDeviceProfile>(false, false));
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<ILocalizationService>().FromInstance(std::make_shared<velmora::testing::TableLocalization>());
    auto scene = engine::GameObject::Create("Scene");
    scene->AddComponent<RegionAnchorRegistry>();
    scene->AddComponent<PlacementListComponent>();
    scene->AddComponent<engine::Camera>();
    scene->SetTag("MainCamera");
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->AddComponent<InputManager>();
    viewer->AddComponent<OrbitCameraController>();
    viewer->AddComponent<CameraPivotService>();
    viewer->AddComponent<TapPicker>();
    viewer->AddComponent<DoubleClickDetector>();
    auto root = engine::GameObject::Create("Model");
    SceneServicesInstaller(container_, SceneInstallerSettings::WithBuiltInTexts(root->GetTransform())).InstallBindings();
    ViewerServicesInstaller(container_).InstallBindings();

    auto entry = std::make_shared<CatalogEntry>();
    entry->Id = "long";
    entry->ContentIds = {"bone_head"};
    static const char* kBones[] = {"Cranium", "Mandible", "Frontal bone", "Nasal bone"};
    for (int i = 0; i < kCues; ++i) {
      // Entry 5 becomes "[bone 5](Mandible|plain|5)". Only four structures are targeted, but the
      // trailing number makes every link different, and Open() later checks that all 2,000 became
      // separate cues.
      entry->Body += "Then the [bone " + std::to_string(i) + "](" + kBones[i % 4] + "|plain|" + std::to_string(i) + "). ";
    }
    // OneEntryCatalog answers from its first element, so the entry goes in before anything can ask
    // the catalogue for it.
    catalog_->entries.push_back(entry);
    container_.Bind<IEntryCatalog>().FromInstance(catalog_);
    container_.Bind<IMarkdownService>().To<MarkdownRichTextConverter>().AsSingle();
    container_.Bind<IStructureGroupResolver>().To<StructureGroupResolver>().AsSingle();
    container_.Bind<IStructureInfoTable>().To<StructureInfoTable>().AsSingle();
    LessonPlaybackBindings::Install(container_, engine::GameObject::Create("Audio")->AddComponent<engine::AudioSource>());

    auto load = container_.Resolve<ISceneFacade>()->Loading().Loader()->LoadAsync(
        SceneOpenRequest("bone_head", {}, false, false, false), {});
    // RunUntil also ends when its limit is reached, and a load can complete with a failure, so
    // both the outcome of the wait and that of the task are checked.
    if (!runtime_->RunUntil([&] { return load.IsCompleted(); }, 30) || !load.IsCompletedSuccessfully()) return false;
    // The benchmarks drive the concrete player, not just its interface. The cast relies on the
    // binding producing a LessonTimelinePlayer, because Restart() uses the pointer directly.
    player_ = std::dynamic_pointer_cast<LessonTimelinePlayer>(container_.Resolve<ILessonTimelinePlayer>());
    Restart();
    // Guards the figures: if the markup were parsed into fewer or more cues, the benchmarks would
    // measure a lesson of another length.
    return player_->Cues().size() == static_cast<std::size_t>(kCues);
  }
  // Begins the lesson anew and gives its cues their times. The lesson is started first because the
  // time table is built from the keys of the player's own cues, in list order: the first gets 0
  // ms, the second 100 ms. Two frames then run before anything is measured.
  void Restart() {
    player_->StartLesson("long");
    CueTimeTable times;
    int i = 0;
    for (const auto& cue : player_->Cues()) times[cue->Key] = kCueSpacingMs * (i++);
    player_->SetCueTimes("long", times);
    runtime_->RunFrames(2);
  }
  // Hands the player the same position twice, as a fraction of the lesson and as a time: 50,000 ms
  // is progress 0.25. The cast to LessonTime drops whatever is finer than its tick.
  void ReportTime(double ms) {
    player_->SetLessonProgress(static_cast<float>(ms / (kCueSpacingMs * kCues)));
    player_->OnLessonTime(std::chrono::duration_cast<LessonTime>(std::chrono::duration<double, std::milli>(ms)));
  }
  engine::Runtime& Runtime() { return *runtime_; }

 private:
  // The order of these members matters, as they are destroyed from the last to the first: the
  // player, catalogue and container let go of their objects while the runtime still exists, and
  // the runtime ends before its data folder is removed.
  velmora::testing::ConsoleCapture console_;
  velmora::testing::TempDir dir_{"velmora-bench"};
  std::unique_ptr<engine::Runtime> runtime_;
  engine::Container container_;
  std::shared_ptr<OneEntryCatalog> catalog_ = std::make_shared<OneEntryCatalog>();
  std::shared_ptr<LessonTimelinePlayer> player_;
};

void BM_SeekWithin2000CueLesson(benchmark::State& state) {
  LessonScene scene;
  if (!scene.Open()) {
    state.SkipWithError("the sample model did not load");
    return;
  }
  const double end = kCueSpacingMs * kCues;
  // The last cue lies at 199,900 ms, so reporting the end passes all of them. The seeks below then
  // move among cues already fired and do not pay for a first firing.
  scene.ReportTime(end);
  scene.Runtime().RunFrames(2);
  // A fixed seed repeats the same series of jumps on every run, which keeps results comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> anywhere(0, end);
  bench::AllocationsPerIteration allocations(state);
  // No engine frame runs between the seeks, so the time covers only what the player does inside
  // the two calls, plus drawing the random number.
  for (auto _ : state) scene.ReportTime(anywhere(random));
}
BENCHMARK(BM_SeekWithin2000CueLesson)->Unit(benchmark::kMicrosecond);

void BM_SeekOntoTheNextCueOf2000(benchmark::State& state) {
  LessonScene scene;
  if (!scene.Open()) {
    state.SkipWithError("the sample model did not load");
    return;
  }
  int next = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    // After cue 1,999 there is no next cue to fire. The lesson is restarted with the clock
    // stopped, so the cost of starting it stays out of the figure.
    if (next == kCues) {
      state.PauseTiming();
      scene.Restart();
      next = 0;
      state.ResumeTiming();
    }
    // The increment comes after the use: the first iteration seeks to 0 ms, where the first cue
    // lies, and each later one lands exactly on the following cue.
    scene.ReportTime(kCueSpacingMs * next++);
  }
}
BENCHMARK(BM_SeekOntoTheNextCueOf2000)->Unit(benchmark::kMicrosecond);

void BM_TimelineFrameDuringPlayback(benchmark::State& state) {
  LessonScene scene;
  if (!scene.Open()) {
    state.SkipWithError("the sample model did not load");
    return;
  }
  double ms = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    // One pass over the lesson takes about 12,000 frames; the restart between passes is not timed.
    if (ms >= kCueSpacingMs * kCues) {
      state.PauseTiming();
      scene.Restart();
      ms = 0;
      state.ResumeTiming();
    }
    scene.Runtime().RunFrame();
    // A 60 Hz step of about 16.7 ms, so a new cue falls due roughly every sixth iteration and the
    // mean time is mostly that of frames without one.
    ms += 1000.0 / 60.0;
    scene.ReportTime(ms);
  }
}
BENCHMARK(BM_TimelineFrameDuringPlayback)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
