// The whole process of the stand-alone viewer, headless on the sample model:
// from starting `velmora --headless` on a fresh data folder to the moment it
// reports the main viewer shown (and, before that, the start content in the
// scene), and the process's peak resident memory. Each iteration is one
// process; the measured time is the wall time from the spawn to the line.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

struct StartRun {
  bool ok = false;
  std::string error;
  double loadedMs = -1;  // wall time from the spawn
  double shownMs = -1;
  double reportedShownMs = -1;  // what the process measured from its own start
  double peakRssMiB = 0;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

StartRun RunOnce() {
  StartRun run;
  velmora::testing::TempDir data("velmora-startbench");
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
  std::vector<std::string> args = {VELMORA_EXECUTABLE, "--viewer", "--headless", "--data-dir", data.Path().string()};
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
    std::string text(line);
    double reported = 0;
    if (run.loadedMs < 0 && text.rfind("Start content loaded after", 0) == 0) run.loadedMs = Since(start);
    if (run.shownMs < 0 && std::sscanf(line, "Main viewer shown after %lf ms", &reported) == 1) {
      run.shownMs = Since(start);
      run.reportedShownMs = reported;
    }
  }
  if (output) std::fclose(output);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "the viewer did not end normally";
    return run;
  }
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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
