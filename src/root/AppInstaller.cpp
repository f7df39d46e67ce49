#include "root/AppInstaller.h"

#include <vector>

#include "app/host/NullDeviceProfile.h"
#include "root/AppLauncher.h"
#include "root/BackKeyNavigator.h"
#include "root/ContentInstallerStep.h"
#include "root/CoreServicesInstaller.h"
#include "root/OverlayServicesInstaller.h"
#include "root/RouteRecorder.h"
#include "root/SceneInstallerStep.h"
#include "root/ServerServicesInstaller.h"
#include "root/StartupOrchestrator.h"
#include "root/ViewerServicesInstaller.h"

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
  // The viewer state is the stand-alone viewer's own: this application
  // neither saves nor restores it.

  // The scene services (pins from the scene's placement component, the
  // scene's extras when it has them), then the content services, each as a
  // step bound after it ran. An empty relation text field takes the
  // built-in text.
  auto builtIn = SceneInstallerSettings::WithBuiltInTexts(modelRoot);
  SceneInstallerSettings settings(modelRoot, relationText1 ? relationText1 : builtIn.RelationText1,
                                  relationText2 ? relationText2 : builtIn.RelationText2,
                                  relationText3 ? relationText3 : builtIn.RelationText3, markersRoot, material1,
                                  material2, material3, material4, layerMode, ghostMaterial, ghostOpacity,
                                  /*useStructureInfoComponent=*/true, /*bindSceneExtras=*/true,
                                  /*structureInfoText=*/nullptr);
  std::vector<std::shared_ptr<IInstallerStep>> steps = {std::make_shared<SceneInstallerStep>(std::move(settings)),
                                                        std::make_shared<ContentInstallerStep>(templateAudioSource)};
  for (const auto& step : steps) {
    step->Install(c);
    c.Bind<IInstallerStep>().FromInstance(step).AsCached();
  }
}

}  // namespace velmora
