#pragma once

#include <memory>
#include <string_view>

#include "app/config/IAppConfigService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "root/IStartRouteDecider.h"
#include "sections/ISectionsConfig.h"

namespace velmora {

// The start route is the main screen the user last had open (the settings'
// last route, recorded by the navigation), the home screen when none was
// recorded or the recorded one is not a start screen. The stories are due
// when the stories switch is on and an enabled story has not been seen.
class StartupRouteDecider final : public IStartRouteDecider {
 public:
  static constexpr std::string_view kStoriesSwitchKey = "stories";

  using Deps = engine::Inject<ISettingsService, IAppConfigService, sections::ISectionsConfig>;
  StartupRouteDecider(std::shared_ptr<ISettingsService> settings, std::shared_ptr<IAppConfigService> config,
                      std::shared_ptr<sections::ISectionsConfig> sections);

  engine::Task<StartRouteDecision> DecideAsync(bool online) override;

  // The route of a screen name, or of the route name a screen stores for
  // itself ("section", "entries", ...); the home route for any other name.
  static StartRoute RouteOfScreen(std::string_view screenName);
  // The screen name a start screen is recorded under (empty for the home route).
  static std::string_view ScreenOfRoute(StartRoute route);

 private:
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IAppConfigService> config_;
  std::shared_ptr<sections::ISectionsConfig> sections_;
};

}  // namespace velmora
