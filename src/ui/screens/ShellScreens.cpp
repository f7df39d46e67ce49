/*
 * Builds the registrations of the shell's screens and puts the panels and route names into a
 * registry. The loading screen is the one view and presenter pair here, and AddPanelsAndRoutes
 * leaves it out, so it has to be added separately.
 */
#include "ui/screens/ShellScreens.h"

#include "ui/loading/LoadingScreenPresenter.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/navigation/RouteNames.h"
#include "ui/status/ConfirmDialogView.h"
#include "ui/status/StatusPanelView.h"
#include "ui/status/TipsView.h"

namespace velmora {

ScreenRegistration ShellScreens::LoadingScreen() {
  return ScreenRegistration::RegisterScreenPair<LoadingScreenView, LoadingScreenPresenter>(
      std::string(LoadingScreenLayout));
}

ScreenRegistration ShellScreens::TipsPanel() {
  return ScreenRegistration::RegisterScreen<TipsView>(std::string(TipsPanelLayout));
}

ScreenRegistration ShellScreens::StatusPanel() {
  return ScreenRegistration::RegisterScreen<StatusPanelView>(std::string(StatusPanelLayout));
}

ScreenRegistration ShellScreens::ConfirmDialog() {
  return ScreenRegistration::RegisterScreen<ConfirmDialogView>(std::string(ConfirmDialogLayout));
}

void ShellScreens::AddPanelsAndRoutes(ScreenRegistry& registry) {
  registry.Add(TipsPanel());
  registry.Add(StatusPanel());
  registry.Add(ConfirmDialog());
  // Route names carry no view class, so neither lookup in ScreenRegistry returns them; they are
  // reached through Entries().
  for (auto route : RouteNames::All) registry.Add(ScreenRegistration::RegisterNameOnly(std::string(route)));
}

}  // namespace velmora
