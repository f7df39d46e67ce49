#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// Finds a structure's scene object by its name, selects it, and passes the
// selection service's changes on to the main viewer while it is enabled.
class IStructureFinder {
 public:
  virtual ~IStructureFinder() = default;

  // The newly selected object; null when the selection became empty.
  virtual engine::Event<std::shared_ptr<engine::GameObject>>& StructureSelected() = 0;
  // Listens to the selection service (once, however often it is called).
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  // Selects the first structure object named so (ignoring case) and, when
  // asked, frames it with the camera; false when none is named so.
  virtual bool SelectByName(std::string_view name, bool focus) = 0;
  virtual std::shared_ptr<engine::GameObject> FindByName(std::string_view name) = 0;
};

}  // namespace velmora
