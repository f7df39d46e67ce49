#pragma once

#include <memory>

#include "scene/loading/ISceneLoader.h"
#include "scene/loading/IViewerReset.h"

namespace velmora {

// One service group of the scene facade: loading content into the scene.
class ISceneLoadingGroup {
 public:
  virtual ~ISceneLoadingGroup() = default;

  // Loads a content selection into the scene.
  virtual const std::shared_ptr<ISceneLoader>& Loader() const = 0;
  // Resets the viewer before a screen leaves the model.
  virtual const std::shared_ptr<IAssetPreloader>& Preloader() const = 0;
};

}  // namespace velmora
