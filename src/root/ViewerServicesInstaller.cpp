/*
 * Binds four viewer interfaces to their implementations in a container held by reference, which
 * must still exist when InstallBindings runs; code asking for an interface then needs no concrete
 * type.
 */
#include "root/ViewerServicesInstaller.h"

#include "main_viewer/RegionStepPanelPresenter.h"
#include "main_viewer/SceneToolActions.h"
#include "main_viewer/StructureFinder.h"
#include "scene/packages/ContentPackageManager.h"

namespace velmora {

void ViewerServicesInstaller::InstallBindings() {
  container_.Bind<ISceneToolActions>().To<SceneToolActions>().AsSingle();
  container_.Bind<IStructureFinder>().To<StructureFinder>().AsSingle();
  container_.Bind<IRegionStepPanel>().To<RegionStepPanelPresenter>().AsSingle();
  container_.Bind<IContentPackages>().To<ContentPackageManager>().AsSingle();
}

}  // namespace velmora
