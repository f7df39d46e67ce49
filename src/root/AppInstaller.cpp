#include "root/AppInstaller.h"

#include "app/host/NullDeviceProfile.h"
#include "engine/core/Resources.h"
#include "root/AppLauncher.h"
#include "root/BackKeyNavigator.h"
#include "root/ContentServicesInstaller.h"
#include "root/CoreServicesInstaller.h"
#include "root/OverlayServicesInstaller.h"
#include "root/RouteRecorder.h"
#include "root/SceneServicesInstaller.h"
#include "root/ServerServicesInstaller.h"
#include "root/StartupOrchestrator.h"
#include "root/ViewerServicesInstaller.h"
#include "viewer/pins/PlacementLists.h"
#include "viewer/state/ViewerStateBindings.h"

namespace velmora {

void AppInstaller::InstallBindings(engine::Container& c) {
  CoreServicesInstaller(c, /*withTelemetry=*/true).InstallBindings();
  c.Bind<IDeviceProfile>().To<NullDeviceProfile>().AsSingle();
  c.Bind<AppLauncher>().FromComponentInScene().AsSingle().NonLazy();
  c.Bind<StartupOrchestrator>().AsSingle();
  // The opened main screens become the start route of the next start.
  c.Bind<RouteRecorder>().AsSingle().NonLazy();
  // Escape goes back on every screen.
  c.Bind<BackKeyNavigator>().AsSingle().NonLazy();
  ServerServicesInstaller(c).InstallBindings();
  OverlayServicesInstaller(c).InstallBindings();
  ViewerServicesInstaller(c).InstallBindings();
  ViewerStateBindings::Install(c);

  auto builtIn = SceneInstallerSettings::WithBuiltInTexts(modelRoot);
  SceneInstallerSettings settings(modelRoot, relationText1 ? relationText1 : builtIn.RelationText1,
                                  relationText2 ? relationText2 : builtIn.RelationText2,
                                  relationText3 ? relationText3 : builtIn.RelationText3, markersRoot, material1,
                                  material2, material3, material4, layerMode, ghostMaterial, ghostOpacity,
                                  /*useStructureInfoComponent=*/true, /*bindSceneExtras=*/false,
                                  engine::Resources::LoadText(PlacementLists::kPinPlacementsPath));
  SceneServicesInstaller(c, std::move(settings)).InstallBindings();
  ContentServicesInstaller(c, templateAudioSource).InstallBindings();
}

}  // namespace velmora
