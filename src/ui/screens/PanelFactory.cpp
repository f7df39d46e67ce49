/*
 * Turns a registration into a panel by giving ScreenBuilder the host's overlay panel settings,
 * where a screen gets the screen settings, and wraps the result in a handle.
 */
#include "ui/screens/PanelFactory.h"

#include <stdexcept>

#include "ui/screens/ScreenBuilder.h"

namespace velmora {

PanelFactory::PanelFactory(engine::Container& container, std::shared_ptr<UiHost> host,
                           std::shared_ptr<IScreenLayoutProvider> layouts)
    : container_(container), host_(std::move(host)), layouts_(std::move(layouts)) {}

std::shared_ptr<PanelHandle> PanelFactory::Create(const std::shared_ptr<const ScreenRegistration>& registration) {
  if (!registration) throw std::invalid_argument("No panel registration was given.");
  auto built = ScreenBuilder::Build(*registration, container_, *host_, *layouts_, host_->OverlayPanelSettings());
  // Nothing else here cleans up the object once Build has returned; the handle takes that over and
  // destroys it on disposal.
  return std::make_shared<PanelHandle>(built.object, built.view);
}

}  // namespace velmora
