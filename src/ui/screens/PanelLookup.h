#pragma once

#include <memory>
#include <typeindex>

#include "ui/screens/IPanelFactory.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// Finds a stand-alone panel's registration by its view class and creates the
// panel through the panel factory on first use, or again once its object has
// been destroyed.
class PanelLookup {
 public:
  // The live panel in `handle`, created when needed. Throws when the panel is
  // not registered or cannot be built (the handle is then left empty).
  static const std::shared_ptr<PanelHandle>& GetOrCreatePanel(const ScreenRegistry& registry, IPanelFactory& factory,
                                                              std::type_index viewType,
                                                              std::shared_ptr<PanelHandle>& handle);
};

}  // namespace velmora
