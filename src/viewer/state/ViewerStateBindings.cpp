/*
 * Both bindings are single and non-lazy, so the service and its driver, on a new object, exist
 * before anything asks for them.
 */
#include "viewer/state/ViewerStateBindings.h"

#include "viewer/state/ViewerStateDriver.h"
#include "viewer/state/ViewerStateService.h"

namespace velmora::ViewerStateBindings {

void Install(engine::Container& container) {
  container.BindInterfacesAndSelfTo<ViewerStateService>().AsSingle().NonLazy();
  container.Bind<ViewerStateDriver>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
}

}  // namespace velmora::ViewerStateBindings
