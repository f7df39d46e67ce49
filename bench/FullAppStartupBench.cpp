// The whole process of the full application, headless on the simulated
// clock: from starting `velmora --headless` on a fresh data folder to the
// moment it reports its first screen shown, and the process's peak resident
// memory. Offline (the backend's addresses refused) and against the sample
// backend (velmora-backend) on loopback. Each iteration is one process; the
// measured time is the wall time from the spawn to the line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ProcessRun.h"
#include "sample_backend/server/ClientPreferences.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

struct StartRun {
  std::string error;
  std::string screen;
  double shownMs = -1;
  double peakRssMiB = 0;
};

// Points the application's preferences at `baseUrl` (the sample backend) or
// at a refused port (offline).
bool PrepareData(const std::filesystem::path& data, const std::string& baseUrl) {
  std::string error;
  auto preferences = data / "preferences.json";
  auto url = baseUrl.empty() ? velmora::testing::LocalHttpServer::RefusedUrl("") : baseUrl;
  if (!velmora::sample_backend::ClientPreferences::Point(preferences, url, error)) return false;
  return true;
}

StartRun RunOnce(const std::string& baseUrl) {
  StartRun run;
  velmora::testing::TempDir data("velmora-fullstartbench");
  if (!PrepareData(data.Path(), baseUrl)) {
    run.error = "cannot write the preferences";
    return run;
  }
  auto process = bench::ProcessRun::Run({VELMORA_EXECUTABLE, "--headless", "--data-dir", data.Path().string()},
                                        [&](const char* line, double elapsedMs) {
                                          char screen[256];
                                          if (run.shownMs < 0 &&
                                              std::sscanf(line, "First screen %255s shown after", screen) == 1) {
                                            run.shownMs = elapsedMs;
                                            run.screen = screen;
                                          }
                                        });
  if (!process.error.empty()) {
    run.error = process.error;
    return run;
  }
  run.peakRssMiB = process.peakRssMiB;
  if (run.shownMs < 0) run.error = "the application showed no first screen";
  return run;
}

void Measure(benchmark::State& state, const std::string& baseUrl) {
  double shown = 0, peak = 0;
  int runs = 0;
  for (auto _ : state) {
    auto run = RunOnce(baseUrl);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(run.shownMs / 1000.0);
    state.SetLabel(run.screen);
    ++runs;
    shown += run.shownMs;
    peak = std::max(peak, run.peakRssMiB);
  }
  state.counters["shown_ms"] = shown / runs;
  state.counters["peak_rss_MiB"] = peak;
}

void BM_FullAppStartOffline(benchmark::State& state) { Measure(state, {}); }
BENCHMARK(BM_FullAppStartOffline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullAppStartOnLoopbackBackend(benchmark::State& state) {
  velmora::testing::TempDir serverData("velmora-fullstartbench-server");
  std::unique_ptr<velmora::testing::BackendProcess> backend;
  try {
    backend = std::make_unique<velmora::testing::BackendProcess>(serverData.Path());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Measure(state, backend->BaseUrl());
}
BENCHMARK(BM_FullAppStartOnLoopbackBackend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
