#pragma once

#include <memory>

#include "viewer/pins/IPinController.h"
#include "viewer/pins/IPinVisibility.h"
#include "viewer/pins/IStructureInfoProvider.h"
#include "viewer/pins/IStructureInfoState.h"

namespace velmora {

// One service group of the scene facade: structure information and pins.
class IAnnotationGroup {
 public:
  virtual ~IAnnotationGroup() = default;

  // The pins standing in the scene.
  virtual const std::shared_ptr<IPinController>& Pins() const = 0;
  // The shown structure and its pins.
  virtual const std::shared_ptr<IStructureInfoState>& InfoState() const = 0;
  // A structure's pin placements.
  virtual const std::shared_ptr<IStructureInfoProvider>& InfoProvider() const = 0;
  // Pin suppression.
  virtual const std::shared_ptr<IPinVisibility>& PinVisibility() const = 0;
};

}  // namespace velmora
