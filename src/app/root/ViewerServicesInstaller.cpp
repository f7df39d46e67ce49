#include "app/root/ViewerServicesInstaller.h"

#include "scene/packages/ContentPackageManager.h"

namespace velmora {

// Stand-in until the main viewer's tool actions, structure finder and region
// step panel are bound here: only the sound packages for now.
void ViewerServicesInstaller::InstallBindings() {
  container_.Bind<IContentPackages>().To<ContentPackageManager>().AsSingle();
}

}  // namespace velmora
