#pragma once

#include "engine/core/Event.h"

namespace velmora {

// Whether pins are suppressed (a lesson plays): while they are, every pin
// stays inactive.
class IPinVisibility {
 public:
  virtual ~IPinVisibility() = default;
  virtual bool ArePinsSuppressed() const = 0;
  virtual void SetPinsSuppressed(bool suppressed) = 0;
  // Raised with the new value when it changes.
  virtual engine::Event<bool>& SuppressedChanged() = 0;
};

}  // namespace velmora
