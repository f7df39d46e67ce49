// Two hundred concurrent web requests against the local test server: how
// many requests a second complete, and the longest frame while they run.
//   ./build/bench/WebBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "MeasuredFrames.h"
#include "engine/core/Runtime.h"
#include "engine/web/WebRequest.h"
#include "support/ConsoleCapture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using velmora::testing::LocalHttpServer;
using velmora::testing::ScriptedReply;

// paced: frames at 60 Hz; unpaced: frames back to back (RunMeasuredFramesUntil).
void RunConcurrentRequests(benchmark::State& state, bool paced) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Real;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);
  LocalHttpServer server;
  server.On("GET", "/item/*", ScriptedReply::Json(R"({"id":1,"name":"structure"})"));
  const int count = static_cast<int>(state.range(0));

  double worstFrameMs = 0.0;
  std::int64_t completed = 0;
  std::int64_t failed = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    std::vector<engine::WebRequest> requests;
    std::vector<engine::Task<void>> tasks;
    requests.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) requests.push_back(engine::WebRequest::Get(server.Url("/item/" + std::to_string(i))));
    auto start = std::chrono::steady_clock::now();
    for (auto& request : requests) tasks.push_back(request.SendAsync());
    auto done = [&] { return std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t.IsCompleted(); }); };
    worstFrameMs = std::max(worstFrameMs, bench::RunMeasuredFramesUntil(runtime, done, paced));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& request : requests) {
      if (request.Result() == engine::WebRequestResult::Success) {
        ++completed;
      } else {
        ++failed;
      }
    }
  }
  state.counters["requests_per_second"] = seconds > 0 ? static_cast<double>(completed) / seconds : 0.0;
  state.counters["worst_frame_ms"] = worstFrameMs;
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_ConcurrentRequestsAt60Hz(benchmark::State& state) { RunConcurrentRequests(state, true); }
void BM_ConcurrentRequestsUnpaced(benchmark::State& state) { RunConcurrentRequests(state, false); }

BENCHMARK(BM_ConcurrentRequestsAt60Hz)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConcurrentRequestsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
