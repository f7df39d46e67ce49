/*
 * Turns the name of the last open screen into a start route and decides whether the stories are
 * due. DecideAsync reads the settings, the configuration and the sections and leaves the name
 * matching to RouteOfScreen. Two constant tables hold the mapping; only the first also serves the
 * way back, in ScreenOfRoute.
 */
#include "root/StartupRouteDecider.h"

#include <array>
#include <utility>

#include "engine/core/Text.h"
#include "sections/StorySeenFlags.h"
#include "ui/navigation/RouteNames.h"

namespace velmora {

namespace {

// One screen name per route, so the table reads in both directions. The names are literals, which
// is why ScreenOfRoute can return views of them.
constexpr std::array<std::pair<StartRoute, std::string_view>, 8> kRouteScreens = {{
    {StartRoute::SignIn, "SignInView"},
    {StartRoute::Registration, "RegistrationView"},
    {StartRoute::EntryList, "EntryListView"},
    {StartRoute::SectionPanel, "SectionPanelView"},
    {StartRoute::Viewer, "MainViewerView"},
    {StartRoute::Search, "SearchScreenView"},
    {StartRoute::Profile, "ProfileView"},
    {StartRoute::Home, "HomeScreenView"},
}};

// The route names some screens store for themselves.
constexpr std::array<std::pair<StartRoute, std::string_view>, 9> kRouteNames = {{
    {StartRoute::SignIn, RouteNames::SignIn},
    {StartRoute::Registration, RouteNames::Registration},
    {StartRoute::EntryList, RouteNames::EntryList},
    {StartRoute::EntryList, RouteNames::Catalogue},
    {StartRoute::SectionPanel, RouteNames::Section},
    {StartRoute::Viewer, RouteNames::Viewer},
    {StartRoute::Search, RouteNames::Search},
    {StartRoute::Profile, RouteNames::Profile},
    {StartRoute::Home, RouteNames::Home},
}};

}  // namespace

StartupRouteDecider::StartupRouteDecider(std::shared_ptr<ISettingsService> settings,
                                         std::shared_ptr<IAppConfigService> config,
                                         std::shared_ptr<sections::ISectionsConfig> sections)
    : settings_(std::move(settings)), config_(std::move(config)), sections_(std::move(sections)) {}

StartRoute StartupRouteDecider::RouteOfScreen(std::string_view screenName) {
  auto name = engine::text::TrimView(screenName);
  // Screen names are tried before the route names. Surrounding blanks and case do not matter: "
  // profileview " gives Profile.
  for (const auto& [route, screen] : kRouteScreens) {
    if (engine::text::EqualsIgnoreCase(name, screen)) return route;
  }
  for (const auto& [route, routeName] : kRouteNames) {
    if (engine::text::EqualsIgnoreCase(name, routeName)) return route;
  }
  return StartRoute::Home;
}

std::string_view StartupRouteDecider::ScreenOfRoute(StartRoute route) {
  for (const auto& [known, screen] : kRouteScreens) {
    if (known == route) return screen;
  }
  // Reached only by a value outside the table; Home is in it and yields "HomeScreenView".
  return {};
}

engine::Task<StartRouteDecision> StartupRouteDecider::DecideAsync(bool online) {
  StartRouteDecision decision;
  decision.Route = static_cast<int>(RouteOfScreen(settings_->GetLastRoute()));
  // With the switch off, the && stops here and the stories configuration is not read.
  decision.StoriesDue = config_->IsEnabled(kStoriesSwitchKey, true) &&
                        sections::StorySeenFlags::HasUnseenStory(sections_->GetStoriesConfig().Entries);
  decision.HoldStories = false;
  // An offline start asks for no banner; the route and the stories are decided alike either way.
  decision.FetchBanner = online;
  co_return decision;
}

}  // namespace velmora
