#pragma once

#include <memory>

#include "scene/services/IMultiSelectMode.h"
#include "viewer/picking/IPickingSwitch.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// One service group of the scene facade: the selection and how it is made.
class ISelectionGroup {
 public:
  virtual ~ISelectionGroup() = default;

  // Changes the selection.
  virtual const std::shared_ptr<ISelectionService>& Selection() const = 0;
  // What is selected.
  virtual const std::shared_ptr<ISelectedSet>& SelectedSet() const = 0;
  // Whether clicks pick.
  virtual const std::shared_ptr<IPickingSwitch>& Picking() const = 0;
  // The multi-selection switch.
  virtual const std::shared_ptr<IMultiSelectMode>& MultiSelect() const = 0;
};

}  // namespace velmora
