/*
 * Binds the model services as single instances.
 */
#include "viewer/model/ModelServicesBindings.h"

#include "viewer/model/ModelInstantiator.h"
#include "viewer/model/ModelObjectRegistry.h"
#include "viewer/model/PartContentAssetKeys.h"

namespace velmora::ModelServicesBindings {

void Install(engine::Container& container) {
  // Self is bound beside the interfaces because ModelInstantiator asks for the concrete registry
  // and must get the one the scene services use.
  container.BindInterfacesAndSelfTo<ModelObjectRegistry>().AsSingle();
  container.Bind<IAssetInstantiator>().To<ModelInstantiator>().AsSingle();
  container.Bind<IContentAssetKeys>().To<PartContentAssetKeys>().AsSingle();
}

}  // namespace velmora::ModelServicesBindings
