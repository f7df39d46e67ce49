#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Transform.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Material.h"
#include "scene/visibility/LayerMode.h"

namespace velmora {

// The composition root of the full application (a component of its main
// scene). Installs, in order: the core services with telemetry and the
// start-up objects (the scene's launcher, made at start, and the start-up
// orchestrator), the server services, the overlay and the viewer services,
// then two installer steps, each bound as an IInstallerStep after it ran:
// the scene services (both flags set: the pins come from the scene's
// placement component, the markers when the scene has them) and the content
// services with the template audio source.
class AppInstaller : public engine::MonoBehaviour {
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
  std::shared_ptr<engine::AudioSource> templateAudioSource;

  void InstallBindings(engine::Container& container);
};

}  // namespace velmora
