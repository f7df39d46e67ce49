#include "root/ApplicationScreens.h"

#include "gallery/GalleryPresenter.h"
#include "gallery/GalleryView.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/MainViewerView.h"
#include "telemetry/update/SelfUpdatePresenter.h"
#include "telemetry/update/SelfUpdateView.h"
#include "settings_tools/search/SearchScreenPresenter.h"
#include "settings_tools/search/SearchScreenView.h"
#include "settings_tools/settings/SettingsScreenPresenter.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "settings_tools/tutorial/TutorialFlow.h"
#include "settings_tools/tutorial/TutorialView.h"
#include "ui/screens/ShellScreens.h"
#include "voice_over/VoiceOverToolPresenter.h"
#include "voice_over/VoiceOverToolView.h"

namespace velmora {

std::shared_ptr<ScreenRegistry> ApplicationScreens::CreateRegistry() {
  auto registry = std::make_shared<ScreenRegistry>();
  // Screen pairs (home, settings, profile and voice-over tool come first,
  // then the loading screen, then the viewer, gallery, quiz, account,
  // section, lesson and story screens).
  registry->Add(ScreenRegistration::RegisterScreenPair<SettingsScreenView, SettingsScreenPresenter>(
      "SettingsScreenView"));
  registry->Add(ShellScreens::LoadingScreen());
  // The viewer keeps its one layout in portrait too, and carries the second mark.
  registry->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>(
      "MainViewerView", std::nullopt, /*useAlternate=*/true, ScreenFlags::Mark32));
  registry->Add(ScreenRegistration::RegisterScreenPair<SelfUpdateView, SelfUpdatePresenter>("SelfUpdateView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<GalleryView, GalleryPresenter>("GalleryView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<SearchScreenView, SearchScreenPresenter>("SearchScreenView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<TutorialView, TutorialFlow>("TutorialView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<VoiceOverToolView, VoiceOverToolPresenter>(
      "VoiceOverToolView"));
  // Stand-alone panels, then route names.
  ShellScreens::AddPanelsAndRoutes(*registry);
  return registry;
}

}  // namespace velmora
