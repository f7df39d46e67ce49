#pragma once

#include <memory>

#include "account/IAuthService.h"
#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "backend/IAuthTokenProvider.h"
#include "engine/core/Task.h"

namespace velmora {

// The start-up's analytics user: the signed-in user's record names the
// analytics user (its id and profile), or the id is cleared when nobody with
// an id is signed in; then the usage tracker learns that the user is known,
// which lets it report the session's start. Nothing escapes: a failure is a
// warning (the id is cleared when none was set) and the session start is
// marked all the same.
class AnalyticsUserStep {
 public:
  // Without analytics the step does nothing; without the account services
  // nobody is signed in.
  AnalyticsUserStep(std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsService> analytics,
                    std::shared_ptr<IAuthService> auth, std::shared_ptr<IAuthTokenProvider> tokens);

  // `readAccount`: the start has a backend, so a held session's record is
  // read afresh; otherwise the record at hand (none after a restart) counts.
  engine::Task<void> RunAsync(bool readAccount);

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
};

}  // namespace velmora
