/*
 * Builds the engine runtime from options_, replaces it on request, and drains its worker pool
 * between simulated frames.
 */
#include "support/EngineTest.h"

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/WorkerPool.h"

namespace velmora::testing {

EngineTest::EngineTest() : dataDir_("velmora-engine") {
  options_.clock = engine::ClockMode::Simulated;
  options_.persistentDataPath = dataDir_.Path() / "data";
  options_.temporaryCachePath = dataDir_.Path() / "cache";
  runtime_ = std::make_unique<engine::Runtime>(options_);
}

EngineTest::~EngineTest() { runtime_.reset(); }

void EngineTest::SettleWorkers() {
  auto& pool = runtime_->Workers();
  // A frame may queue new jobs, so all three counts are read again after it.
  for (int round = 0; round < 1000; ++round) {
    pool.WaitIdle();
    if (engine::MainThreadDispatcher::PendingCount() == 0 && pool.QueuedCount() == 0 && pool.RunningCount() == 0) {
      return;
    }
    Frames(1);
  }
  ADD_FAILURE() << "the worker pool did not settle";
}

void EngineTest::RestartEngine() {
  // Reset comes first: assigning alone would build the new runtime while the old one still lives.
  runtime_.reset();
  runtime_ = std::make_unique<engine::Runtime>(options_);
}

}  // namespace velmora::testing
