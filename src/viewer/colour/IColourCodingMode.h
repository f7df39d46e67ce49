#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace velmora {

// Colour coding: every structure of the model (or of one group) drawn in a
// flat colour of its own.
class IColourCodingMode {
 public:
  virtual ~IColourCodingMode() = default;

  virtual bool IsEnabled() const = 0;
  virtual void Toggle() = 0;
  // Switches the mode on (nothing when it is on already): records a
  // visibility step and colours the chosen structures.
  virtual void Enable() = 0;
  // Switches the mode off and puts every original material back.
  virtual void Disable() = 0;
  // When on: switches it off. Otherwise switches it on for the group of the
  // target (the whole model's structures of that group).
  virtual void EnableForGroupOf(const std::shared_ptr<engine::GameObject>& target) = 0;
  // Ends the mode when the visibility step recorded at its start was undone.
  virtual void SyncWithHistory() = 0;
};

}  // namespace velmora
