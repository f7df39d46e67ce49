// The whole process of the full application, headless on the simulated
// clock: from starting `velmora --headless` on a fresh data folder to the
// moment it reports its first screen shown, and the process's peak resident
// memory. Offline (the backend's addresses refused) and against the sample
// backend (velmora-backend) on loopback. Each iteration is one process; the
// measured time is the wall time from the spawn to the line.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sample_backend/server/ClientPreferences.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

struct StartRun {
  std::string error;
  std::string screen;
  double shownMs = -1;
  double peakRssMiB = 0;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> args = {VELMORA_EXECUTABLE, "--headless", "--data-dir", data.Path().string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    run.error = "cannot start " + args[0];
    return run;
  }
  FILE* output = fdopen(pipeEnds[0], "r");
  char line[4096];
  while (output && std::fgets(line, sizeof line, output)) {
    char screen[256];
    if (run.shownMs < 0 && std::sscanf(line, "First screen %255s shown after", screen) == 1) {
      run.shownMs = Since(start);
      run.screen = screen;
    }
  }
  if (output) std::fclose(output);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "the application did not end normally";
    return run;
  }
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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
