/*
 * Binds the loading overlay interface to a single LoadingOverlay.
 */
#include "root/OverlayServicesInstaller.h"

#include "ui/overlay/LoadingOverlay.h"

namespace velmora {

void OverlayServicesInstaller::InstallBindings() {
  container_.Bind<ILoadingOverlay>().To<LoadingOverlay>().AsSingle();
}

}  // namespace velmora
