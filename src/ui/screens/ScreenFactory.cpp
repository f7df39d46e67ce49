/*
 * Adds to ScreenBuilder's result what a full screen needs: the window buttons and a presenter made
 * for the view. A registration without the Pair flag is refused before anything is built. The
 * caller gets a complete record or an exception.
 */
#include "ui/screens/ScreenFactory.h"

#include <stdexcept>

#include "ui/screens/ScreenBuilder.h"

namespace velmora {

ScreenFactory::ScreenFactory(engine::Container& container, std::shared_ptr<UiHost> host,
                             std::shared_ptr<IScreenLayoutProvider> layouts)
    : container_(container), host_(std::move(host)), layouts_(std::move(layouts)) {}

ScreenRecord ScreenFactory::Create(const std::shared_ptr<const ScreenRegistration>& registration) {
  if (!registration) throw std::invalid_argument("No screen registration was given.");
  if (!registration->HasFlag(ScreenFlags::Pair)) {
    throw std::invalid_argument("The registration " + registration->Name() + " is not a screen pair.");
  }
  auto built = ScreenBuilder::Build(*registration, container_, *host_, *layouts_, host_->ScreenPanelSettings());
  built.view->SetShowsWindowButtons(true);
  ScreenRecord record;
  record.registration = registration;
  record.gameObject = built.object;
  record.view = built.view;
  record.landscape = built.landscape;
  record.nearSquare = built.nearSquare;
  try {
    record.presenter = registration->CreatePresenter(container_, built.view);
    // CreatePresenter returns null for a registration without a presenter class; throwing here
    // sends that case through the same clean-up as a presenter that failed to build.
    if (!record.presenter) throw std::logic_error("the registration " + registration->Name() + " makes no presenter");
  } catch (...) {
    // Build's own clean-up ended when it returned, so the object has to be destroyed here.
    engine::Object::DestroyImmediate(built.object);
    throw;
  }
  return record;
}

}  // namespace velmora
