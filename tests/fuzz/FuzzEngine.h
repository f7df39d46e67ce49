#pragma once

#include <memory>

#include "engine/core/Runtime.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace velmora::fuzz {

// The engine a fuzz target's readers run in: one runtime on the simulated
// clock for the whole run, its data in a fresh temporary folder, and the
// console captured (a reader's logged error is expected, not news). Call
// Clear() once per input so the captured messages do not pile up.
class FuzzEngine {
 public:
  static FuzzEngine& Get() {
    static FuzzEngine engine;
    return engine;
  }
  void Clear() { console_.Clear(); }

 private:
  FuzzEngine() : folder_("velmora-fuzz") {
    engine::RuntimeOptions options;
    options.clock = engine::ClockMode::Simulated;
    options.persistentDataPath = folder_.Path() / "data";
    options.temporaryCachePath = folder_.Path() / "cache";
    runtime_ = std::make_unique<engine::Runtime>(options);
  }
  ~FuzzEngine() { runtime_.reset(); }

  testing::ConsoleCapture console_;
  testing::TempDir folder_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace velmora::fuzz
