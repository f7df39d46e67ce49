#pragma once

#include "viewer/facade/IAnnotationGroup.h"
#include "viewer/facade/ICameraGroup.h"
#include "viewer/facade/IFocusGroup.h"
#include "viewer/facade/IModelGroup.h"
#include "viewer/facade/IRegionNavigationGroup.h"
#include "viewer/facade/ISceneLoadingGroup.h"
#include "viewer/facade/ISelectionGroup.h"
#include "viewer/facade/IVisibilityGroup.h"

namespace velmora {

// The one entry through which presenters and services reach the 3D scene:
// eight groups of the scene model's and the viewer's services, each a
// narrow interface of read-only service properties. The groups and their
// services are fixed for the life of the scene.
class ISceneFacade {
 public:
  virtual ~ISceneFacade() = default;

  // Always true: the facade exists only once its services do.
  virtual bool IsReady() const = 0;
  virtual const ISceneLoadingGroup& Loading() const = 0;
  virtual const ISelectionGroup& Selection() const = 0;
  virtual const IFocusGroup& Focus() const = 0;
  virtual const IRegionNavigationGroup& Regions() const = 0;
  virtual const IVisibilityGroup& Visibility() const = 0;
  virtual const IAnnotationGroup& Annotations() const = 0;
  virtual const ICameraGroup& Camera() const = 0;
  virtual const IModelGroup& Model() const = 0;
};

}  // namespace velmora
