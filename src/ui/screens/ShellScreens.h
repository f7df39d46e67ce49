#pragma once

#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The registrations of the shell's own screens, and the route names, for the
// application's screen list.
class ShellScreens {
 public:
  static constexpr std::string_view LoadingScreenLayout = "LoadingScreen";
  static constexpr std::string_view TipsPanelLayout = "TipsPanel";
  static constexpr std::string_view StatusPanelLayout = "StatusPanel";
  static constexpr std::string_view ConfirmDialogLayout = "ConfirmDialog";

  // The loading screen with the shell's stand-in presenter.
  static ScreenRegistration LoadingScreen();
  static ScreenRegistration TipsPanel();
  static ScreenRegistration StatusPanel();
  static ScreenRegistration ConfirmDialog();
  // The three stand-alone panels, then the route names.
  static void AddPanelsAndRoutes(ScreenRegistry& registry);
};

}  // namespace velmora
