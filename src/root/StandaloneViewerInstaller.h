#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Transform.h"
#include "engine/scene/Material.h"
#include "scene/visibility/LayerMode.h"

namespace velmora {

// The composition root of the stand-alone 3D viewer (a component of its
// scene): console logging, analytics, status panel and device flags that do
// nothing, the screens and navigation, settings, localization and JSON
// records, the viewer-state service, do-nothing package downloads, sound
// names and structure parts, the main viewer's services, the scene's
// start-up loader, and then the same scene services as the full
// application. No backend client is bound: nothing in this viewer talks to
// the server.
class StandaloneViewerInstaller : public engine::MonoBehaviour {
 public:
  // The scene's fields; empty ones take the scene installer's defaults.
  std::shared_ptr<engine::Transform> modelRoot;
  std::shared_ptr<engine::TextAsset> relationText1;
  std::shared_ptr<engine::TextAsset> relationText2;
  std::shared_ptr<engine::TextAsset> relationText3;
  std::shared_ptr<engine::GameObject> markersRoot;
  std::shared_ptr<engine::Material> material1;
  std::shared_ptr<engine::Material> material2;
  std::shared_ptr<engine::Material> material3;
  std::shared_ptr<engine::Material> material4;
  LayerMode layerMode = LayerMode::Transparent;
  std::shared_ptr<engine::Material> ghostMaterial;
  float ghostOpacity = 0.2f;

  void InstallBindings(engine::Container& container);
};

}  // namespace velmora
