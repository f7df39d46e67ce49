#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/web/WebRequestDriver.h"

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

}  // namespace bench
