#pragma once

namespace velmora {

// The screens the full application can start on.
enum class StartRoute : int {
  SignIn = 0,
  Registration = 1,
  Onboarding = 2,
  Home = 3,
  EntryList = 4,
  Catalogue = 5,
  SectionPanel = 6,
  Viewer = 7,
  Search = 8,
  Profile = 9,
};

// What the start-route decider chose: the first screen and whether the
// stories are due, held back, and whether the banner service is asked.
struct StartRouteDecision {
  int Route = static_cast<int>(StartRoute::Home);
  bool StoriesDue = false;
  bool HoldStories = false;
  bool FetchBanner = false;
};

}  // namespace velmora
