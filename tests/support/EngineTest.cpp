#include "support/EngineTest.h"

namespace velmora::testing {

EngineTest::EngineTest() : dataDir_("velmora-engine") {
  options_.clock = engine::ClockMode::Simulated;
  options_.persistentDataPath = dataDir_.Path() / "data";
  options_.temporaryCachePath = dataDir_.Path() / "cache";
  runtime_ = std::make_unique<engine::Runtime>(options_);
}

EngineTest::~EngineTest() { runtime_.reset(); }

void EngineTest::RestartEngine() {
  runtime_.reset();
  runtime_ = std::make_unique<engine::Runtime>(options_);
}

}  // namespace velmora::testing
