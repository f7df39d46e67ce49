#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/web/WebRequestDriver.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace bench {

// Runs frames of `runtime` until `done` holds and answers the longest frame
// in milliseconds. paced: frames at 60 Hz as in the application (the frame
// loop sleeps out the rest of each 16.7 ms); unpaced: frames back to back,
// waiting only for network activity between them.
inline double RunMeasuredFramesUntil(engine::Runtime& runtime, const std::function<bool()>& done, bool paced) {
  const auto frameLength = std::chrono::microseconds(16667);
  double worstFrameMs = 0.0;
  while (!done()) {
    auto frameStart = std::chrono::steady_clock::now();
    runtime.RunFrame();
    auto spent = std::chrono::steady_clock::now() - frameStart;
    worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(spent).count());
    if (paced) {
      if (spent < frameLength) std::this_thread::sleep_for(frameLength - spent);
    } else {
      engine::WebRequestDriver::Instance().WaitForActivity(1);
    }
  }
  return worstFrameMs;
}

// A runtime on the real clock over a fresh data folder, its console
// captured: what the network benchmarks run their frames on.
class RealClockRuntime {
 public:
  RealClockRuntime() : runtime_(Options(dir_.Path())) {}
  engine::Runtime& Get() { return runtime_; }

 private:
  static engine::RuntimeOptions Options(const std::filesystem::path& data) {
    engine::RuntimeOptions options;
    options.clock = engine::ClockMode::Real;
    options.persistentDataPath = data;
    return options;
  }

  velmora::testing::ConsoleCapture console_;
  velmora::testing::TempDir dir_{"velmora-bench"};
  engine::Runtime runtime_;
};

// One batch of concurrent operations an iteration: `prepare()` makes the
// batch (not timed); its Start() starts every operation, Done() holds once
// all have ended, Succeeded() counts those that succeeded of Size(). Counts
// `rateCounter` (successes a second), worst_frame_ms and failed.
template <typename Prepare>
void MeasureConcurrentBatches(benchmark::State& state, engine::Runtime& runtime, bool paced, const char* rateCounter,
                              Prepare prepare) {
  double worstFrameMs = 0.0;
  std::int64_t completed = 0;
  std::int64_t failed = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    auto batch = prepare();
    auto start = std::chrono::steady_clock::now();
    batch.Start();
    worstFrameMs = std::max(worstFrameMs, RunMeasuredFramesUntil(runtime, [&] { return batch.Done(); }, paced));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t succeeded = batch.Succeeded();
    completed += succeeded;
    failed += batch.Size() - succeeded;
  }
  state.counters[rateCounter] = seconds > 0 ? static_cast<double>(completed) / seconds : 0.0;
  state.counters["worst_frame_ms"] = worstFrameMs;
  state.counters["failed"] = static_cast<double>(failed);
}

}  // namespace bench
