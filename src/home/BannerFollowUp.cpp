/*
 * Opens the banner screen a fixed time after a start route, unless that route is excluded or the
 * wait is cancelled.
 */
#include "home/BannerFollowUp.h"

#include "engine/core/Text.h"
#include "home/HomeScreenNames.h"
#include "ui/navigation/RouteNames.h"

namespace velmora {

bool BannerFollowUp::FollowsRoute(std::string_view routeName) {
  return !engine::text::EqualsIgnoreCase(routeName, RouteNames::SignIn) &&
         !engine::text::EqualsIgnoreCase(routeName, RouteNames::Registration);
}

// Everything is taken by value because the coroutine outlives the call. The weak pointer keeps the
// wait from prolonging the navigation service's life.
engine::Task<void> BannerFollowUp::ShowAfterDelayAsync(std::weak_ptr<INavigationService> navigation,
                                                       BannerResponse banner, std::string routeName,
                                                       engine::CancellationToken token) {
  if (!FollowsRoute(routeName)) co_return;
  try {
    co_await engine::Delay(static_cast<int>(kDelaySeconds * 1000), token);
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  if (auto target = navigation.lock()) target->OpenByName(HomeScreenNames::Banner, {std::move(banner)});
}

}  // namespace velmora
