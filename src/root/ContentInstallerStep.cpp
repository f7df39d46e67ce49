/*
 * Runs the content services installer on the given container with the held audio source.
 */
#include "root/ContentInstallerStep.h"

#include "root/ContentServicesInstaller.h"

namespace velmora {

void ContentInstallerStep::Install(engine::Container& container) {
  ContentServicesInstaller(container, templateAudio_).InstallBindings();
}

}  // namespace velmora
