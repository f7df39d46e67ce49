#pragma once

#include <memory>

#include "backend/ApiHttpClient.h"
#include "backend/support/BackendDoubles.h"
#include "support/WebTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {

// A backend client test: the local server, the request layer over a
// recording log, status panel and localization (English unless changed).
class BackendTest : public WebTest {
 protected:
  BackendTest() : http_(std::make_shared<ApiHttpClient>(log_, status_, localization_)) {}

  template <class T>
  T Run(engine::Task<T> task, double realSeconds = 10.0) {
    Await(task, realSeconds);
    return task.Result();
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<RecordingStatusPanel> status_ = std::make_shared<RecordingStatusPanel>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<ApiHttpClient> http_;
};

}  // namespace velmora::testing
