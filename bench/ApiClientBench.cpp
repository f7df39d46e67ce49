// Two hundred backend calls through the JSON request layer against the local
// test backend (the sample backend's message route), which keeps connections
// alive as servers do: calls a second, the longest frame while they run, and
// how many connections the calls opened (connects_per_batch: each costs a
// TCP and, against a real server, a TLS handshake). Concurrent calls share
// the connections kept to the host; calls one after another reuse one.
//   ./build/bench/ApiClientBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "backend/ApiHttpClient.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "backend/support/SampleRoutes.h"
#include "MeasuredFrames.h"
#include "support/LocalHttpServer.h"

namespace {

using velmora::ApiMessageResponse;
using velmora::ApiResult;

// The calls log one line each; the figure is about the requests.
class QuietLog final : public velmora::ILogService {
 public:
  void Write(std::string_view, std::string_view, const velmora::LogCaller&) noexcept override {}
};

// Calls to one route, sent together.
struct CallBatch {
  std::shared_ptr<velmora::ApiHttpClient> http;
  std::string url;
  int count = 0;
  std::vector<engine::Task<ApiResult<ApiMessageResponse>>> calls;

  void Start() {
    calls.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      velmora::AppMessage message;
      message.Subject = "story";
      message.Event = "opened " + std::to_string(i);
      calls.push_back(http->SendJsonAsync<ApiMessageResponse>(url, "POST", message, "token"));
    }
  }
  bool Done() {
    return std::all_of(calls.begin(), calls.end(), [](auto& t) { return t.IsCompleted(); });
  }
  std::int64_t Succeeded() {
    return std::count_if(calls.begin(), calls.end(), [](auto& call) { return call.Result().IsSuccess(); });
  }
  std::int64_t Size() const { return count; }
};

// The sample backend's routes on a local server, a client for them, and the
// connections the client opened since the set-up.
struct SampleBackendCalls {
  bench::RealClockRuntime runtime;
  velmora::sample_backend::SampleBackendState backend;
  velmora::testing::LocalHttpServer server;
  std::shared_ptr<velmora::ApiHttpClient> http;
  std::string url;
  std::size_t connectsBefore = 0;

  SampleBackendCalls() {
    velmora::testing::ServeSampleRoutes(server, backend);
    http = std::make_shared<velmora::ApiHttpClient>(std::make_shared<QuietLog>(), nullptr, nullptr);
    url = server.Url(velmora::routes::kAppMessagePath);
    connectsBefore = server.ConnectionCount();
  }
  void CountConnects(benchmark::State& state) const {
    state.counters["connects_per_batch"] =
        static_cast<double>(server.ConnectionCount() - connectsBefore) / static_cast<double>(state.iterations());
  }
};

// paced: frames at 60 Hz; unpaced: frames back to back (RunMeasuredFramesUntil).
void RunConcurrentCalls(benchmark::State& state, bool paced) {
  SampleBackendCalls calls;
  const int count = static_cast<int>(state.range(0));
  bench::MeasureConcurrentBatches(state, calls.runtime.Get(), paced, "calls_per_second",
                                  [&] { return CallBatch{calls.http, calls.url, count, {}}; });
  calls.CountConnects(state);
}

// The same calls one at a time, each sent when the one before has ended.
void BM_SequentialApiCallsUnpaced(benchmark::State& state) {
  SampleBackendCalls calls;
  const int count = static_cast<int>(state.range(0));
  std::int64_t failed = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      CallBatch one{calls.http, calls.url, 1, {}};
      one.Start();
      bench::RunMeasuredFramesUntil(calls.runtime.Get(), [&] { return one.Done(); }, false);
      failed += one.Size() - one.Succeeded();
    }
  }
  calls.CountConnects(state);
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_ConcurrentApiCallsAt60Hz(benchmark::State& state) { RunConcurrentCalls(state, true); }
void BM_ConcurrentApiCallsUnpaced(benchmark::State& state) { RunConcurrentCalls(state, false); }

BENCHMARK(BM_ConcurrentApiCallsAt60Hz)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConcurrentApiCallsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SequentialApiCallsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
