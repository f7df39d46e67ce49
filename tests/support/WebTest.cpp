/*
 * Alternates simulated frames with short real waits on network activity.
 */
#include "support/WebTest.h"

#include <chrono>

#include "engine/web/WebRequestDriver.h"

namespace velmora::testing {

bool RunFramesUntil(engine::Runtime& runtime, const std::function<bool()>& predicate, double realSeconds,
                    double deltaSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    runtime.RunFrame(deltaSeconds);
    // A frame that fulfils the predicate skips the wait; the predicate can run twice a frame, so
    // it should have no side effects.
    if (!predicate()) engine::WebRequestDriver::Instance().WaitForActivity(1);
  }
  return true;
}

}  // namespace velmora::testing
