#pragma once

#include <memory>
#include <string_view>

#include "backend/BackendRecords.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "ui/navigation/INavigationService.h"

namespace velmora {

// The banner that follows the first screen at start-up: 3 s after the
// start route's screen opened, the banner screen opens with the banner the
// start-up fetched — except over the sign-in and registration screens,
// where it would cover the form the user is filling in.
class BannerFollowUp {
 public:
  static constexpr double kDelaySeconds = 3.0;

  // Whether a banner may follow the screen of this route name.
  static bool FollowsRoute(std::string_view routeName);
  // Waits, then opens the banner; nothing for a route it does not follow or
  // when the token is cancelled (the wait then ends quietly).
  static engine::Task<void> ShowAfterDelayAsync(std::weak_ptr<INavigationService> navigation, BannerResponse banner,
                                                std::string routeName, engine::CancellationToken token);
};

}  // namespace velmora
