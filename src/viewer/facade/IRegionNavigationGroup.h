#pragma once

#include <memory>

#include "scene/regions/IRegionActions.h"
#include "scene/regions/IRegionSetNavigator.h"
#include "scene/regions/IReturnTargetStore.h"

namespace velmora {

// One service group of the scene facade: body regions and related content.
class IRegionNavigationGroup {
 public:
  virtual ~IRegionNavigationGroup() = default;

  // Steps through the region sets.
  virtual const std::shared_ptr<IRegionSetNavigator>& Navigator() const = 0;
  // Shows and hides related structures.
  virtual const std::shared_ptr<IRegionActions>& RegionActions() const = 0;
  // Opens a structure as content and remembers where to return.
  virtual const std::shared_ptr<IReturnTargetStore>& RegionAux() const = 0;
};

}  // namespace velmora
