#pragma once

#include <memory>

#include "scene/visibility/ILinkedVisibility.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "scene/visibility/IVisibilityHistory.h"
#include "viewer/colour/IColourCodingMode.h"
#include "viewer/picking/IRecentPickTracker.h"

namespace velmora {

// One service group of the scene facade: which structures are shown, and how.
class IVisibilityGroup {
 public:
  virtual ~IVisibilityGroup() = default;

  // Hides and shows objects.
  virtual const std::shared_ptr<IObjectVisibilityService>& ObjectVisibility() const = 0;
  // Isolation and the undoable visibility steps.
  virtual const std::shared_ptr<IVisibilityHistory>& History() const = 0;
  // The hide-on-pick mode.
  virtual const std::shared_ptr<IRecentPickTracker>& RecentPick() const = 0;
  // The recorded visibility steps.
  virtual const std::shared_ptr<ILinkedVisibility>& LinkedVisibility() const = 0;
  // Colour coding.
  virtual const std::shared_ptr<IColourCodingMode>& ColourCoding() const = 0;
};

}  // namespace velmora
