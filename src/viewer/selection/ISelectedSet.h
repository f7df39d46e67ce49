#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// Which scene objects are selected: an ordered list without repeats, and
// apart from it at most one marker object (a pin or label). Changed is
// raised when Add or Clear changed something.
class ISelectedSet {
 public:
  virtual ~ISelectedSet() = default;

  // A copy of the list, in the order the objects were added (the marker is
  // not in it).
  virtual std::vector<std::shared_ptr<engine::GameObject>> Items() const = 0;
  virtual std::shared_ptr<engine::GameObject> Marker() const = 0;
  // Null and destroyed objects are ignored; a marker object replaces the
  // marker, any other object is appended unless it is in the list already.
  virtual void Add(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void Clear() = 0;
  // Takes an object out of the list without raising Changed; answers whether
  // it was there (true, with nothing changed, for null, destroyed or marker
  // objects).
  virtual bool Remove(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual engine::Event<>& Changed() = 0;
};

}  // namespace velmora
