#pragma once

#include "engine/core/Task.h"

namespace velmora {

// The start-up step that settles the language once the settings are loaded.
class ILocalizationInitializer {
 public:
  virtual ~ILocalizationInitializer() = default;
  virtual engine::Task<void> InitializeLocalizationAsync() = 0;
};

}  // namespace velmora
