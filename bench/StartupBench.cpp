// The whole process of the stand-alone viewer, headless on the sample model:
// from starting `velmora --headless` on a fresh data folder to the moment it
// reports the main viewer shown (and, before that, the start content in the
// scene), and the process's peak resident memory. Each iteration is one
// process; the measured time is the wall time from the spawn to the line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "ProcessRun.h"
#include "support/TempDir.h"

namespace {

struct StartRun {
  bool ok = false;
  std::string error;
  double loadedMs = -1;  // wall time from the spawn
  double shownMs = -1;
  double reportedShownMs = -1;  // what the process measured from its own start
  double peakRssMiB = 0;
};

StartRun RunOnce() {
  StartRun run;
  velmora::testing::TempDir data("velmora-startbench");
  auto process = bench::ProcessRun::Run(
      {VELMORA_EXECUTABLE, "--viewer", "--headless", "--data-dir", data.Path().string()},
      [&](const char* line, double elapsedMs) {
        double reported = 0;
        if (run.loadedMs < 0 && std::string_view(line).starts_with("Start content loaded after")) {
          run.loadedMs = elapsedMs;
        }
        if (run.shownMs < 0 && std::sscanf(line, "Main viewer shown after %lf ms", &reported) == 1) {
          run.shownMs = elapsedMs;
          run.reportedShownMs = reported;
        }
      });
  if (!process.error.empty()) {
    run.error = process.error;
    return run;
  }
  run.peakRssMiB = process.peakRssMiB;
  if (run.loadedMs < 0) {
    run.error = "the viewer never loaded its start content";
    return run;
  }
  run.ok = true;
  return run;
}

void BM_StandaloneViewerStart(benchmark::State& state) {
  double loaded = 0, shown = 0, reported = 0, peak = 0;
  int runs = 0;
  for (auto _ : state) {
    auto run = RunOnce();
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    if (run.shownMs < 0) {
      state.SkipWithError("the process ended without showing the main viewer");
      return;
    }
    state.SetIterationTime(run.shownMs / 1000.0);
    ++runs;
    loaded += run.loadedMs;
    shown += run.shownMs;
    reported += run.reportedShownMs;
    peak = std::max(peak, run.peakRssMiB);
  }
  state.counters["loaded_ms"] = loaded / runs;
  state.counters["shown_ms"] = shown / runs;
  state.counters["shown_ms_in_process"] = reported / runs;
  state.counters["peak_rss_MiB"] = peak;
}
BENCHMARK(BM_StandaloneViewerStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
