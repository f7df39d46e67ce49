// Two hundred concurrent backend calls through the JSON request layer against
// the local test backend (the sample backend's message route): calls a second,
// and the longest frame while they run.
//   ./build/bench/ApiClientBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/logging/ILogService.h"
#include "backend/ApiHttpClient.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "backend/support/SampleRoutes.h"
#include "MeasuredFrames.h"
#include "engine/core/Runtime.h"
#include "support/ConsoleCapture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using velmora::ApiMessageResponse;
using velmora::ApiResult;

// The calls log one line each; the figure is about the requests.
class QuietLog final : public velmora::ILogService {
 public:
  void Write(std::string_view, std::string_view, const velmora::LogCaller&) noexcept override {}
};

// paced: frames at 60 Hz; unpaced: frames back to back (RunMeasuredFramesUntil).
void RunConcurrentCalls(benchmark::State& state, bool paced) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Real;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);
  velmora::sample_backend::SampleBackendState backend;
  velmora::testing::LocalHttpServer server;
  velmora::testing::ServeSampleRoutes(server, backend);
  auto http = std::make_shared<velmora::ApiHttpClient>(std::make_shared<QuietLog>(), nullptr, nullptr);
  const auto url = server.Url(velmora::routes::kAppMessagePath);
  const int count = static_cast<int>(state.range(0));

  double worstFrameMs = 0.0;
  std::int64_t completed = 0;
  std::int64_t failed = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    std::vector<engine::Task<ApiResult<ApiMessageResponse>>> calls;
    calls.reserve(static_cast<std::size_t>(count));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      velmora::AppMessage message;
      message.Subject = "story";
      message.Event = "opened " + std::to_string(i);
      calls.push_back(http->SendJsonAsync<ApiMessageResponse>(url, "POST", message, "token"));
    }
    auto done = [&] { return std::all_of(calls.begin(), calls.end(), [](auto& t) { return t.IsCompleted(); }); };
    worstFrameMs = std::max(worstFrameMs, bench::RunMeasuredFramesUntil(runtime, done, paced));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& call : calls) {
      if (call.Result().IsSuccess()) {
        ++completed;
      } else {
        ++failed;
      }
    }
  }
  state.counters["calls_per_second"] = seconds > 0 ? static_cast<double>(completed) / seconds : 0.0;
  state.counters["worst_frame_ms"] = worstFrameMs;
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_ConcurrentApiCallsAt60Hz(benchmark::State& state) { RunConcurrentCalls(state, true); }
void BM_ConcurrentApiCallsUnpaced(benchmark::State& state) { RunConcurrentCalls(state, false); }

BENCHMARK(BM_ConcurrentApiCallsAt60Hz)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConcurrentApiCallsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
