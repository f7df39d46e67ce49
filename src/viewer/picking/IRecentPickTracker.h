#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// The hide-on-pick mode: while it is on, a picked structure is hidden
// instead of selected. It remembers the last hide, so that the double click
// that hid something does not also frame the selection.
class IRecentPickTracker {
 public:
  virtual ~IRecentPickTracker() = default;
  virtual void Disable() = 0;
  virtual void Enable() = 0;
  // Flips the mode; answers the new value.
  virtual bool Toggle() = 0;
  // Hides the object when the mode is on and the object is present and
  // active; answers whether it did.
  virtual bool TryHidePicked(const std::shared_ptr<engine::GameObject>& object) = 0;
  // Whether the last hide, not asked about yet, happened at most `seconds`
  // ago; each hide answers true at most once.
  virtual bool WasHiddenWithin(float seconds) = 0;
  virtual engine::Event<std::shared_ptr<engine::GameObject>>& ObjectHidden() = 0;
  virtual bool IsEnabled() = 0;
};

}  // namespace velmora
