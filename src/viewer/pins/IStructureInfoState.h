#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/records/PlacementRecord.h"

namespace velmora {

// The structure whose information (name, object, pins) is shown; the pins
// follow it.
class IStructureInfoState {
 public:
  virtual ~IStructureInfoState() = default;

  // Shows a structure with its placement records.
  virtual void Show(const std::string& name, const std::shared_ptr<engine::GameObject>& object,
                    std::vector<PlacementRecord> records) = 0;
  // Makes one pin the active one.
  virtual void FocusPin(const std::shared_ptr<engine::GameObject>& pin) = 0;
  // Forgets the shown structure.
  virtual void Clear() = 0;
};

}  // namespace velmora
