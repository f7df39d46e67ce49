#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/content/ResourceLocation.h"

namespace engine {

// Finds the locations a catalogue lists under a key: an entry's address or
// one of its labels (compared exactly).
class IResourceLocator {
 public:
  virtual ~IResourceLocator() = default;

  virtual const std::string& LocatorId() const = 0;
  // Every address and label, each once.
  virtual std::vector<std::string> Keys() const = 0;
  // Appends the locations under `key` whose type answers `type` (no type:
  // all), in catalogue order; false when it found none.
  virtual bool Locate(std::string_view key, const std::optional<std::type_index>& type,
                      std::vector<ResourceLocation>& locations) const = 0;
};

}  // namespace engine
