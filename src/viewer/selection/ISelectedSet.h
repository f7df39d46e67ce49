#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// Which scene objects are selected: the ordered items and at most one
// marker object (pins and labels) kept apart from them.
class ISelectedSet {
 public:
  // The tag of marker objects (pins, labels).
  static constexpr std::string_view kMarkerTag = "Marker";

  virtual ~ISelectedSet() = default;

  // A new list of the selected items, in the order they were added.
  virtual std::vector<std::shared_ptr<engine::GameObject>> Items() const = 0;
  // The selected marker object, or null.
  virtual std::shared_ptr<engine::GameObject> Marker() const = 0;
  virtual engine::Event<>& Changed() = 0;
};

}  // namespace velmora
