#pragma once

#include <memory>

#include "app/logging/ILogService.h"

namespace velmora {

// The running application's one log service, for the few static helpers no
// container builds (the encrypted preferences, the application constants).
// The composition root hands it over when it makes the log service; only a
// weak reference is kept, so the helpers never keep it alive. Without one
// (before the root ran, after it ended) lines go to the engine console only
// and no file is written.
class AppLog {
 public:
  static void Use(const std::shared_ptr<ILogService>& log);
  static std::shared_ptr<ILogService> Current();
};

}  // namespace velmora
