#include "root/ApplicationScreens.h"

#include "gallery/GalleryPresenter.h"
#include "gallery/GalleryView.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/MainViewerView.h"
#include "ui/screens/ShellScreens.h"

namespace velmora {

std::shared_ptr<ScreenRegistry> ApplicationScreens::CreateRegistry() {
  auto registry = std::make_shared<ScreenRegistry>();
  // Screen pairs (home, settings, profile and voice-over tool come first,
  // then the loading screen, then the viewer, gallery, quiz, account,
  // section, lesson and story screens).
  registry->Add(ShellScreens::LoadingScreen());
  registry->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>("MainViewerView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<GalleryView, GalleryPresenter>("GalleryView"));
  // Stand-alone panels, then route names.
  ShellScreens::AddPanelsAndRoutes(*registry);
  return registry;
}

}  // namespace velmora
