// What the long-lived caches and queues hold when fed far more than their
// bounds, run long enough to reach them:
//  - the remote image cache over 240 distinct 1024 x 1024 pictures from its
//    disk cache (960 MiB of pixels offered, a 64 MiB budget);
//  - the analytics event log over 60,000 events of about 1 KiB while every
//    upload fails (the upload queue, the event file and the file moved aside);
//  - the gallery's folder source over 200 images (24 kept);
//  - lesson part templates over every part of the sample model, loaded one
//    after another with the preload window of two parts that lessons keep;
//  - settings saved on every frame: the main thread's cost of a save and the
//    writes the worker makes, next to a save written on the main thread.
// Counters give the peaks next to their bounds; times are per iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesSaver.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorkerPool.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/content/ContentSystem.h"
#include "gallery/FolderGalleryImageCache.h"
#include "gallery/GalleryCatalogText.h"
#include "learning/ContentPartSourceResolver.h"
#include "learning/RemoteImageCache.h"
#include "support/ConsoleCapture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "telemetry/AnalyticsEventLog.h"

namespace {

using namespace velmora;

constexpr double kMiB = 1024.0 * 1024.0;

// The folder has to outlive the runtime, so callers declare it first and the runtime is destroyed
// before it.
std::unique_ptr<engine::Runtime> NewRuntime(const velmora::testing::TempDir& dir) {
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  return std::make_unique<engine::Runtime>(options);
}

// Resident memory of the process in MiB.
double ResidentMiB() {
  // The first two fields of statm are the total and the resident size in pages, hence the
  // multiplication: 25,600 pages of 4,096 bytes are 100 MiB. If the file cannot be read, the
  // result is 0.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

// Runs frames until the task completes (worker and network outcomes arrive
// between frames).
template <class T>
bool Finish(engine::Runtime& runtime, const engine::Task<T>& task) {
  // Workers are drained before each frame, so that an outcome they post can be delivered by that
  // frame. The round limit makes a task that never ends return false instead of hanging the
  // benchmark. True means completed, not successful; callers still look at the result.
  for (int i = 0; i < 100000 && !task.IsCompleted(); ++i) {
    runtime.Workers().WaitIdle();
    runtime.RunFrame();
  }
  return task.IsCompleted();
}

// Stands in for server selection where no server is wanted: the .invalid domain is reserved and
// does not resolve, so a request built from it cannot reach a real host.
class NoServer final : public IServerChoice {
 public:
  std::string BuildUrl(std::string_view path) override { return "https://backend.invalid" + std::string(path); }
  std::string GetApiBaseUrl() override { return "https://backend.invalid"; }
  std::string BaseUrl() override { return "https://backend.invalid"; }
  bool IsInPrimaryRegion() override { return true; }
  bool IsBaseUrlPinned() override { return true; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }
};

void BM_RemoteImageCacheStaysWithinItsBudget(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-images");
  auto runtime = NewRuntime(dir);
  constexpr int kPictures = 240;
  constexpr int kSide = 1024;
  engine::Texture2D picture(kSide, kSide);
  for (int y = 0; y < kSide; y += 7) picture.SetPixel(y % kSide, y, engine::Color(1, 0, 0, 1));
  const auto png = engine::ImageCodec::EncodeToPNG(picture);
  const std::string bytes(png.begin(), png.end());
  std::vector<std::string> references;
  for (int i = 0; i < kPictures; ++i) {
    references.push_back("https://cdn.example/pictures/" + std::to_string(i) + ".png");
    // Every reference gets the same PNG under its own cache path. The cache sees 240 different
    // pictures, each 4 MiB once decoded at four bytes a pixel, although only one was encoded.
    engine::files::WriteAtomically(learning::RemoteImageCache::GetCachePath(references.back()), bytes);
  }
  std::size_t peakBytes = 0, peakCount = 0;
  double peakResident = 0;
  for (auto _ : state) {
    // Each iteration starts with nothing in memory, while the files on disk remain, so every pass
    // decodes all the pictures again.
    auto cache = std::make_shared<learning::RemoteImageCache>(nullptr, nullptr, std::make_shared<NoServer>());
    for (const auto& reference : references) {
      // Pictures are loaded strictly one after another, and the peaks are read after each. They
      // show what the cache keeps, not what several loads in flight would need.
      auto task = cache->GetImageAsync(reference, {});
      if (!Finish(*runtime, task) || !task.Result()) {
        state.SkipWithError("a picture did not load from the disk cache");
        return;
      }
      peakBytes = std::max(peakBytes, cache->MemoryBytes());
      peakCount = std::max(peakCount, cache->MemoryCount());
    }
    // Read while the cache is still alive and after all pictures went through it. This covers the
    // whole process, so it also contains the runtime and the allocator's reserves and lies above
    // the held bytes.
    peakResident = std::max(peakResident, ResidentMiB());
  }
  state.counters["pictures_offered"] = kPictures;
  // 240 pictures of 4 MiB give 960, to be read against the budget counter below.
  state.counters["pixel_MiB_offered"] = kPictures * double(kSide) * kSide * 4 / kMiB;
  state.counters["peak_held_MiB"] = static_cast<double>(peakBytes) / kMiB;
  state.counters["budget_MiB"] = static_cast<double>(learning::RemoteImageCache::kMaxMemoryBytes) / kMiB;
  state.counters["peak_held_pictures"] = static_cast<double>(peakCount);
  state.counters["peak_resident_MiB"] = peakResident;
}
BENCHMARK(BM_RemoteImageCacheStaysWithinItsBudget)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AnalyticsEventLogStaysBoundedWhileUploadsFail(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-events");
  auto runtime = NewRuntime(dir);
  // Set before the first event, so that each upload meets an address that refuses the connection
  // and no event leaves the log by being delivered.
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey,
                                 velmora::testing::LocalHttpServer::RefusedUrl("/events"));
  constexpr int kEvents = 60000;
  const std::string filler(1000, 'e');
  std::size_t peakPending = 0, peakFiles = 0;
  std::int64_t appended = 0;
  for (auto _ : state) {
    // One pass mixes several rhythms: a frame every 100 events, an upload attempt every 2,000 and
    // a look at the files every 1,000. That makes 600 frames, 30 uploads and 60 file checks.
    for (int i = 0; i < kEvents; ++i) {
      AnalyticsEventLog::Append("event", {{"name", "ui"}, {"parameters", filler}, {"n", i}});
      ++appended;
      if (i % 100 == 99) runtime->RunFrame();  // the end of a frame hands the lines to a worker
      if (i % 2000 == 1999) AnalyticsEventLog::Upload();
      // Sampled after every event, because the pending amount can shrink when a frame or an upload
      // takes lines over; a rarer sample could miss the top.
      peakPending = std::max(peakPending, AnalyticsEventLog::PendingBytes());
      if (i % 1000 == 999) {
        // Waits for the workers' writes, so that the sizes are not read in the middle of an append
        // or while a file is being moved aside.
        runtime->Workers().WaitIdle();
        std::error_code ec;
        // The error-code overloads do not throw, and a file that does not exist yet counts as 0,
        // as the rotated one does before the first rotation.
        auto size = [&](const std::filesystem::path& file) {
          return std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
        };
        // The current and the rotated file are added up, which is why the matching bound is twice
        // the size allowed for one file. The template argument is spelled out because the two
        // operands may differ in type.
        peakFiles = std::max<std::size_t>(peakFiles, size(AnalyticsEventLog::FilePath()) +
                                                         size(AnalyticsEventLog::RotatedFilePath()));
      }
    }
  }
  state.counters["events_appended"] = static_cast<double>(appended);
  // An estimate from a nominal 1,060 bytes an event, of which the filler is 1,000; nothing is
  // measured here. The full 60,000 events come to about 60.7 MiB.
  state.counters["MiB_appended"] = static_cast<double>(appended) * 1060 / kMiB;
  state.counters["peak_pending_MiB"] = static_cast<double>(peakPending) / kMiB;
  state.counters["pending_bound_MiB"] = static_cast<double>(AnalyticsEventLog::kMaxPendingBytes) / kMiB;
  state.counters["peak_files_MiB"] = static_cast<double>(peakFiles) / kMiB;
  state.counters["files_bound_MiB"] = 2.0 * static_cast<double>(AnalyticsEventLog::kMaxFileBytes) / kMiB;
  state.counters["dropped_lines"] = static_cast<double>(AnalyticsEventLog::DroppedLines());
  // The rate flag divides the event count by the measured time, and the invert flag turns that
  // into time per event.
  state.counters["us_per_event"] = benchmark::Counter(static_cast<double>(appended),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnalyticsEventLogStaysBoundedWhileUploadsFail)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GalleryFolderSourceKeepsItsTwentyFour(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-gallery-folder");
  auto runtime = NewRuntime(dir);
  constexpr int kImages = 200;
  engine::Texture2D image(512, 304);
  const auto png = engine::ImageCodec::EncodeToPNG(image);
  std::vector<GalleryEntry> entries;
  for (int i = 0; i < kImages; ++i) {
    // The files lie in the folder passed to the catalogue below, and each entry names its file
    // relative to it, so the names in both places have to agree.
    engine::files::WriteAtomically(dir.Path() / "gallery" / (std::to_string(i) + ".png"),
                                   std::string(png.begin(), png.end()));
    entries.push_back({i, "muscles", "", std::to_string(i) + ".png"});
  }
  auto result = GalleryCatalogText::Parsed("folder", (dir.Path() / "gallery").string(), "bench", entries);
  std::size_t peak = 0;
  int live = 0;
  for (auto _ : state) {
    auto cache = std::make_shared<FolderGalleryImageCache>(nullptr);
    // Holds every texture ever returned, including those the cache has dropped. The pointers stay
    // usable that way, and IsAlive can tell afterwards which textures were destroyed.
    std::vector<std::shared_ptr<engine::Texture2D>> seen;
    for (const auto& entry : result->Entries()) {
      auto task = cache->GetAsync(result, &entry, {});
      if (!Finish(*runtime, task) || !task.Result()) {
        state.SkipWithError("an image did not load");
        return;
      }
      seen.push_back(task.Result());
      peak = std::max(peak, cache->Count());
    }
    // Gives work left for a frame its turn before the survivors are counted.
    runtime->RunFrame();
    // Has to come before Clear(), which empties the cache. The counter reports the last iteration,
    // and a figure well above the bound would mean that dropped images were not destroyed.
    live = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const auto& t) { return engine::IsAlive(t); }));
    cache->Clear();
  }
  state.counters["images_offered"] = kImages;
  state.counters["peak_held"] = static_cast<double>(peak);
  state.counters["bound"] = static_cast<double>(FolderGalleryImageCache::kCapacity);
  state.counters["alive_after_the_run"] = live;
}
BENCHMARK(BM_GalleryFolderSourceKeepsItsTwentyFour)->Unit(benchmark::kMillisecond)->Iterations(2);

// A scene without structures or a model root, so the resolver has no scene object to take a part
// from.
class NoModel final : public ISceneObjectRegistry {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return {}; }
  std::shared_ptr<engine::GameObject> ModelRoot() override { return nullptr; }
  VisibilitySnapshot CaptureVisibility() override { return {}; }
  void RestoreVisibility(const VisibilitySnapshot*) override {}
};

void BM_LessonPartTemplatesFollowThePreloadWindow(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-parts");
  auto runtime = NewRuntime(dir);
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(runtime->GeneratedAssetsPath() / "models")) {
    if (entry.path().extension() == ".glb") parts.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified. Sorting gives every run the same neighbours and so the same
  // sequence of windows.
  std::sort(parts.begin(), parts.end());
  auto init = engine::ContentSystem::InitializeAsync();
  // Initialization advances with frames, so they are run by hand, at most 1,000 of them; the check
  // below catches both a start that did not finish and a folder without parts.
  for (int i = 0; i < 1000 && !init.IsDone(); ++i) runtime->RunFrame();
  if (parts.empty() || !init.IsDone()) {
    state.SkipWithError("the sample model has not been generated (build the velmora_sample_model target)");
    return;
  }
  // Taken after initialization, so the later differences count only the assets loaded by the
  // parts.
  const std::size_t baseline = engine::ContentSystem::LoadedAssetCount();
  std::size_t peakHeld = 0, peakLoaded = 0, afterStop = 0;
  for (auto _ : state) {
    // A new resolver per iteration holds no templates, so each pass loads its parts from the
    // start.
    auto resolver = std::make_shared<learning::ContentPartSourceResolver>(std::make_shared<NoModel>());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // The window moves on: this part and the next one are loaded, the rest let go.
      const std::string next = i + 1 < parts.size() ? parts[i + 1] : parts[i];
      // For parts a, b and c the windows are a b, b c and c c. At the last part the next one is
      // the part itself, so it is asked for twice and the window shrinks to one.
      for (const auto& name : {parts[i], next}) {
        auto task = resolver->ResolveAsync(name, {});
        if (!Finish(*runtime, task) || !task.Result()) {
          state.SkipWithError(("the part " + name + " did not load").c_str());
          return;
        }
      }
      // The release follows the loads, so the part shared with the previous window is kept rather
      // than loaded again. While the new part loads, three can be held for a moment; the peaks are
      // read after the release and show the settled state.
      resolver->ReleaseExcept({parts[i], next});
      peakHeld = std::max(peakHeld, resolver->HeldCount());
      peakLoaded = std::max(peakLoaded, engine::ContentSystem::LoadedAssetCount() - baseline);
    }
    // An empty keep list lets everything go. One more frame runs before the assets are counted,
    // and what remains above the baseline is what the lesson left behind.
    resolver->ReleaseExcept({});  // the lesson stops
    runtime->RunFrame();
    afterStop = engine::ContentSystem::LoadedAssetCount() - baseline;
  }
  state.counters["parts_loaded"] = static_cast<double>(parts.size());
  state.counters["peak_templates_held"] = static_cast<double>(peakHeld);
  state.counters["peak_content_assets"] = static_cast<double>(peakLoaded);
  state.counters["content_assets_after_stop"] = static_cast<double>(afterStop);
}
BENCHMARK(BM_LessonPartTemplatesFollowThePreloadWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SettingsSavedEveryFrame(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-settings");
  auto runtime = NewRuntime(dir);
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  // A realistic preferences file: the settings plus a few hundred other keys.
  for (int i = 0; i < 300; ++i) {
    engine::PlayerPrefs::SetString("bench.key." + std::to_string(i), std::string(80, 'v'));
  }
  // Read after the keys above were set, so that file_writes leaves out any write counted before
  // this point.
  const auto before = engine::PreferencesSaver::WriteCount();
  std::int64_t saves = 0;
  int route = 0;
  for (auto _ : state) {
    // The route alternates, HomeScreenView on odd iterations and EntryListView on even ones, so
    // every save has a changed value to store.
    settings->SetLastRoute(++route % 2 ? "HomeScreenView" : "EntryListView");
    // The task is not awaited: the timed part is what the calling thread spends on changing the
    // setting and requesting the save.
    settings->SaveSettingsAsync().Forget();
    ++saves;
    // The frame still has to run for each save, but its cost is kept out of the figure.
    state.PauseTiming();
    runtime->RunFrame();
    state.ResumeTiming();
  }
  // Writes still under way would be missing from the count, so the workers finish first. Fewer
  // writes than saves means that several saves shared one write.
  runtime->Workers().WaitIdle();
  state.counters["saves"] = static_cast<double>(saves);
  state.counters["file_writes"] = static_cast<double>(engine::PreferencesSaver::WriteCount() - before);
}
BENCHMARK(BM_SettingsSavedEveryFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// For comparison: what a save cost the frame when the file was written on
// the main thread (the same preferences, written and fsync'd at once).
void BM_PreferencesWrittenOnTheMainThread(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench-settings");
  auto runtime = NewRuntime(dir);
  // The same 300 keys of 80 characters as in the benchmark above, so that both deal with a
  // preferences file of similar size.
  for (int i = 0; i < 300; ++i) {
    engine::PlayerPrefs::SetString("bench.key." + std::to_string(i), std::string(80, 'v'));
  }
  // Save() is called directly and its whole duration is timed, unlike the requested save above,
  // where a worker does the writing.
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
}
BENCHMARK(BM_PreferencesWrittenOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
