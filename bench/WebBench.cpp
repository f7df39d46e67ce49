// Two hundred concurrent web requests against the local test server: how
// many requests a second complete, the longest frame while they run and the
// connections they opened; and what the network thread holds for a main
// thread that runs no frame for a while during a large download.
//   ./build/bench/WebBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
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
  const auto connectsBefore = server.ConnectionCount();
  bench::MeasureConcurrentBatches(state, runtime.Get(), paced, "requests_per_second", [&] {
    RequestBatch batch;
    batch.requests.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      batch.requests.push_back(engine::WebRequest::Get(server.Url("/item/" + std::to_string(i))));
    }
    return batch;
  });
  state.counters["connects_per_batch"] =
      static_cast<double>(server.ConnectionCount() - connectsBefore) / static_cast<double>(state.iterations());
}

// Counts the body and keeps none of it.
class CountingHandler final : public engine::IDownloadHandler {
 public:
  bool Begin(std::uint64_t) override { return true; }
  bool ReceiveData(std::span<const std::uint8_t> bytes) override {
    received += bytes.size();
    return true;
  }
  bool Complete(bool) override { return true; }
  std::string Error() const override { return {}; }
  std::span<const std::uint8_t> Data() const override { return {}; }
  std::uint64_t received = 0;
};

// A 64 MiB answer that the server sends as fast as it can; once it flows the
// main thread runs no frame for 3 s, then one: what that frame takes over is
// what the network thread held meanwhile (held_mib, the most of the runs).
void BM_HeldWhileTheMainThreadStalls(benchmark::State& state) {
  constexpr std::size_t kAnswerBytes = 64u << 20;
  bench::RealClockRuntime runtime;
  LocalHttpServer server;
  server.On("GET", "/large", ScriptedReply::Bytes(kAnswerBytes));
  std::uint64_t mostHeld = 0;
  std::int64_t failed = 0;
  for (auto _ : state) {
    auto handler = std::make_shared<CountingHandler>();
    auto request = engine::WebRequest::Get(server.Url("/large"));
    request.SetDownloadHandler(handler);
    auto task = request.SendAsync();
    bench::RunMeasuredFramesUntil(runtime.Get(), [&] { return handler->received > 0 || task.IsCompleted(); }, false);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto before = handler->received;
    runtime.Get().RunFrame();
    mostHeld = std::max(mostHeld, handler->received - before);
    bench::RunMeasuredFramesUntil(runtime.Get(), [&] { return task.IsCompleted(); }, false);
    if (request.Result() != engine::WebRequestResult::Success || handler->received != kAnswerBytes) ++failed;
  }
  state.counters["held_mib"] = static_cast<double>(mostHeld) / (1024.0 * 1024.0);
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_ConcurrentRequestsAt60Hz(benchmark::State& state) { RunConcurrentRequests(state, true); }
void BM_ConcurrentRequestsUnpaced(benchmark::State& state) { RunConcurrentRequests(state, false); }

BENCHMARK(BM_ConcurrentRequestsAt60Hz)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConcurrentRequestsUnpaced)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeldWhileTheMainThreadStalls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
