#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace velmora::testing {

// Base fixture of tests that need the engine: a runtime on the simulated
// clock whose data folder is a fresh temporary folder, and a console capture.
// Time moves only when the test runs frames (Frames, Seconds, Until).
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Runtime& Engine() { return *runtime_; }
  ConsoleCapture& Console() { return console_; }
  const std::filesystem::path& DataDir() const { return dataDir_.Path(); }

  void Frames(int count = 1) { runtime_->RunFrames(count); }
  // Runs `seconds` of simulated time in frames of `frameSeconds` (the
  // runtime's frame length when 0); longer frames draw fewer pictures in a
  // window test that only waits.
  void Seconds(double seconds, double frameSeconds = 0.0) { runtime_->AdvanceSeconds(seconds, frameSeconds); }
  bool Until(const std::function<bool()>& predicate, double limitSeconds = 10.0) {
    return runtime_->RunUntil(predicate, limitSeconds);
  }

  // Waits for the worker pool's jobs and runs frames until what they handed
  // back to the main thread has run (jobs queued by it included).
  void SettleWorkers();

  // Ends the runtime and starts a new one on the same data folder (an
  // application restart).
  void RestartEngine();

  // Options the runtime is created with; a derived fixture may change them
  // in its constructor and call RestartEngine().
  engine::RuntimeOptions options_;

 private:
  ConsoleCapture console_;
  TempDir dataDir_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace velmora::testing
