#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Transform.h"
#include "engine/scene/Material.h"
#include "scene/visibility/LayerMode.h"

namespace velmora {

// The ids under which the scene installer binds the scene's objects.
struct SceneBindingIds {
  static constexpr std::string_view kModelRoot = "ModelRoot";
  static constexpr std::string_view kMarkerRoot = "MarkerRoot";
  static constexpr std::string_view kOverlayMaterial = "OverlayMaterial";
  static constexpr std::string_view kVariantMaterialA = "VariantMaterialA";
  static constexpr std::string_view kVariantMaterialB = "VariantMaterialB";
  static constexpr std::string_view kVariantMaterialC = "VariantMaterialC";
  static constexpr std::string_view kGhostMaterial = "GhostMaterial";
  static constexpr std::string_view kGhostOpacity = "GhostOpacity";
};

// What a composition root hands to the scene installer (its scene fields).
struct SceneInstallerSettings {
  SceneInstallerSettings(std::shared_ptr<engine::Transform> modelRoot, std::shared_ptr<engine::TextAsset> relationText1,
                         std::shared_ptr<engine::TextAsset> relationText2,
                         std::shared_ptr<engine::TextAsset> relationText3,
                         std::shared_ptr<engine::GameObject> markersRoot, std::shared_ptr<engine::Material> material1,
                         std::shared_ptr<engine::Material> material2, std::shared_ptr<engine::Material> material3,
                         std::shared_ptr<engine::Material> material4, LayerMode layerMode,
                         std::shared_ptr<engine::Material> ghostMaterial, float ghostOpacity,
                         bool useStructureInfoComponent, bool bindSceneExtras,
                         std::shared_ptr<engine::TextAsset> structureInfoText)
      : ModelRoot(std::move(modelRoot)),
        RelationText1(std::move(relationText1)),
        RelationText2(std::move(relationText2)),
        RelationText3(std::move(relationText3)),
        MarkersRoot(std::move(markersRoot)),
        Material1(std::move(material1)),
        Material2(std::move(material2)),
        Material3(std::move(material3)),
        Material4(std::move(material4)),
        Mode(layerMode),
        GhostMaterial(std::move(ghostMaterial)),
        GhostOpacity(ghostOpacity),
        UseStructureInfoComponent(useStructureInfoComponent),
        BindSceneExtras(bindSceneExtras),
        StructureInfoText(std::move(structureInfoText)) {}

  // The built-in relation texts (structures, relations, mesh names), the
  // other fields empty or at their defaults: what a root starts from.
  static SceneInstallerSettings WithBuiltInTexts(std::shared_ptr<engine::Transform> modelRoot);

  std::shared_ptr<engine::Transform> ModelRoot;
  // The structure list, the relations and the mesh names of the model.
  std::shared_ptr<engine::TextAsset> RelationText1;
  std::shared_ptr<engine::TextAsset> RelationText2;
  std::shared_ptr<engine::TextAsset> RelationText3;
  std::shared_ptr<engine::GameObject> MarkersRoot;
  std::shared_ptr<engine::Material> Material1;
  std::shared_ptr<engine::Material> Material2;
  std::shared_ptr<engine::Material> Material3;
  std::shared_ptr<engine::Material> Material4;
  LayerMode Mode;
  std::shared_ptr<engine::Material> GhostMaterial;
  float GhostOpacity = 0.2f;
  bool UseStructureInfoComponent = true;
  bool BindSceneExtras = true;
  std::shared_ptr<engine::TextAsset> StructureInfoText;
};

// Every service of the anatomy scene model (and, once they exist, of the 3D
// viewer) in one binding order, used by both composition roots. Single
// instances unless stated.
class SceneServicesInstaller {
 public:
  SceneServicesInstaller(engine::Container& container, SceneInstallerSettings settings)
      : container_(container), settings_(std::move(settings)) {}
  void InstallBindings();

 private:
  engine::Container& container_;
  SceneInstallerSettings settings_;
};

}  // namespace velmora
