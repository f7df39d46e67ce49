#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace velmora {

// Plays the recorded sounds of a structure (owned by the 3D viewer); sound
// kinds are the bit values 1 and 2 of the sound-kind mask setting.
class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;

  // Flips the kind's bits in the mask setting and saves the settings.
  virtual engine::Task<void> ToggleKindAsync(int kind) = 0;
  // Plays the target's sounds of the kinds the mask allows.
  virtual void Play(const std::shared_ptr<engine::Object>& target) = 0;
  // Plays the target's sounds of the given kinds, whatever the mask says.
  virtual void Play(const std::shared_ptr<engine::Object>& target, int kinds) = 0;
  virtual void Stop() = 0;
  // Whether every bit of the kind is on in the mask (kind 0 always is).
  virtual bool IsKindEnabled(int kind) = 0;
};

}  // namespace velmora
