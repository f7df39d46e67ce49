#pragma once

namespace velmora {

// The pins standing in the scene.
class IPinController {
 public:
  virtual ~IPinController() = default;
  // At least one pin exists.
  virtual bool HasPins() const = 0;
};

}  // namespace velmora
