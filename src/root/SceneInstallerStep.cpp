/*
 * Binds the scene services into the caller's container, using a copy of the settings.
 */
#include "root/SceneInstallerStep.h"

namespace velmora {

void SceneInstallerStep::Install(engine::Container& container) {
  SceneServicesInstaller(container, settings_).InstallBindings();
}

}  // namespace velmora
