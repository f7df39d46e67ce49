/*
 * Reuses the caller's handle while its panel lives and otherwise builds a new panel into the same
 * slot.
 */
#include "ui/screens/PanelLookup.h"

namespace velmora {

const std::shared_ptr<PanelHandle>& PanelLookup::GetOrCreatePanel(const ScreenRegistry& registry,
                                                                  IPanelFactory& factory, std::type_index viewType,
                                                                  std::shared_ptr<PanelHandle>& handle) {
  if (handle && handle->IsAlive()) return handle;
  // Cleared before the steps that can throw, so a failure leaves no dead panel in the slot.
  handle.reset();
  const auto& registration = registry.FindScreenRegistration(viewType);
  handle = factory.Create(registration);
  return handle;
}

}  // namespace velmora
