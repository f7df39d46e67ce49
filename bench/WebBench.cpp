// Two hundred concurrent web requests against the local test server: how
// many requests a second complete, and the longest frame while they run.
//   ./build/bench/WebBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MeasuredFrames.h"
#include "engine/web/WebRequest.h"
#include "support/LocalHttpServer.h"

namespace {

using velmora::testing::LocalHttpServer;
using velmora::testing::ScriptedReply;

// Requests made up front, sent together.
struct RequestBatch {
  std::vector<engine::WebRequest> requests;
  std::vector<engine::Task<void>> tasks;

  void Start() {
    for (auto& request : requests) tasks.push_back(request.SendAsync());
  }
  bool Done() {
    return std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t.IsCompleted(); });
  }
  std::int64_t Succeeded() {
    return std::count_if(requests.begin(), requests.end(),
                         [](auto& r) { return r.Result() == engine::WebRequestResult::Success; });
  }
  std::int64_t Size() const { return static_cast<std::int64_t>(requests.size()); }
};

// paced: frames at 60 Hz; unpaced: frames back to back (RunMeasuredFramesUntil).
void RunConcurrentRequests(benchmark::State& state, bool paced) {
  bench::RealClockRuntime runtime;
  LocalHttpServer server;
  server.On("GET", "/item/*", ScriptedReply::Json(R"({"id":1,"name":"structure"})"));
  const int count = static_cast<int>(state.range(0));
  bench::MeasureConcurrentBatches(state, runtime.Get(), paced, "requests_per_second", [&] {
    RequestBatch batch;
    batch.requests.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      batch.requests.push_back(engine::WebRequest::Get(server.Url("/item/" + std::to_string(i))));
    }
    return batch;
  });
}

void BM_ConcurrentRequestsAt60Hz(benchmark::State& state) { RunConcurrentRequests(state, true); }
void BM_ConcurrentRequestsUnpaced(benchmark::State& state) { RunConcurrentRequests(state, false); }

BENCHMARK(BM_ConcurrentRequestsAt60Hz)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConcurrentRequestsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
