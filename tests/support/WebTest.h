#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace velmora::testing {

// Runs frames of `runtime` until the predicate holds or `realSeconds` of
// wall-clock time have passed; answers whether it held. Network answers and
// listener threads take real time while simulated frames take none, so
// between frames it waits a moment for network activity. The simulated
// clock still advances one frame length per frame (`deltaSeconds`, or the
// runtime's frame length when 0).
bool RunFramesUntil(engine::Runtime& runtime, const std::function<bool()>& predicate, double realSeconds = 10.0,
                    double deltaSeconds = 0.0);

// Base fixture of tests that cross HTTP: the engine fixture plus a local
// test server.
class WebTest : public EngineTest {
 protected:
  LocalHttpServer& Server() { return server_; }

  bool UntilReal(const std::function<bool()>& predicate, double realSeconds = 10.0) {
    return RunFramesUntil(Engine(), predicate, realSeconds);
  }
  // Runs frames until the task completes; fails the test when it does not
  // within the budget.
  template <class T>
  void Await(const engine::Task<T>& task, double realSeconds = 10.0) {
    ASSERT_TRUE(UntilReal([&] { return task.IsCompleted(); }, realSeconds)) << "the task did not complete in time";
  }

 private:
  LocalHttpServer server_;
};

}  // namespace velmora::testing
