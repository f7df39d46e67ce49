#include "root/SceneServicesInstaller.h"

#include "app/logging/ILogService.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Camera.h"
#include "scene/assets/AssetBatchLoader.h"
#include "scene/assets/AssetSource.h"
#include "scene/assets/PrefabLoader.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/loading/SceneLoadSequence.h"
#include "scene/loading/ViewerResetService.h"
#include "scene/names/StructureNameDictionary.h"
#include "scene/names/StructureNameTables.h"
#include "scene/regions/RegionActions.h"
#include "scene/regions/RegionAnchorPivotSource.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/regions/RegionKeyNormalizer.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/regions/RegionKeys.h"
#include "scene/regions/RegionSetNavigator.h"
#include "scene/regions/ReturnTargetStore.h"
#include "scene/rules/AncestorPathRules.h"
#include "scene/rules/ContainerStructures.h"
#include "scene/rules/LinkedObjectProvider.h"
#include "scene/rules/RelationProviders.h"
#include "scene/rules/StructureRelationGraph.h"
#include "scene/rules/StructureRules.h"
#include "scene/structures/StructureObjectList.h"
#include "scene/structures/StructureRelationData.h"
#include "scene/visibility/LinkedVisibility.h"
#include "scene/visibility/ObjectVisibilityService.h"
#include "scene/visibility/VisibilityChangeNotifier.h"
#include "scene/visibility/VisibilityHistory.h"
#include "viewer/model/ModelInstantiator.h"
#include "viewer/model/ModelObjectRegistry.h"
#include "viewer/model/PartContentAssetKeys.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/FocusTargetService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/camera/RegionPivotSource.h"
#include "viewer/camera/SelectionPivotSource.h"
#include "viewer/colour/ColourCodingMode.h"
#include "viewer/display/HiddenDisplayMode.h"
#include "viewer/display/TransparentDisplayMode.h"
#include "viewer/facade/SceneFacade.h"
#include "viewer/input/InputManager.h"
#include "viewer/input/ViewerInputSettings.h"
#include "viewer/markers/MarkerPlacer.h"
#include "viewer/materials/HighlightMaterials.h"
#include "viewer/materials/MaterialVariantManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/KeywordPickHandler.h"
#include "viewer/picking/PickDispatcher.h"
#include "viewer/picking/PickingSwitch.h"
#include "viewer/picking/RecentPickTracker.h"
#include "viewer/picking/StructurePickHandler.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/pins/NoPlacementsProvider.h"
#include "viewer/pins/PinController.h"
#include "viewer/pins/PinEffects.h"
#include "viewer/pins/PinFactory.h"
#include "viewer/pins/PinFadeRunner.h"
#include "viewer/pins/PinVisibility.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/pins/PlacementListProvider.h"
#include "viewer/pins/StructureInfoState.h"
#include "viewer/selection/MultiSelectMode.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/selection/SelectionService.h"

namespace velmora {

namespace {

std::string TextOf(const std::shared_ptr<engine::TextAsset>& asset) { return asset ? asset->Text() : std::string(); }

// The viewer's highlight materials are found under these ids.
static_assert(HighlightMaterialIds::kOverlay.View() == SceneBindingIds::kOverlayMaterial);
static_assert(HighlightMaterialIds::kFallbackVariant.View() == SceneBindingIds::kVariantMaterialA);
static_assert(HighlightMaterialIds::kFallbackVariantTheme1.View() == SceneBindingIds::kVariantMaterialB);
static_assert(HighlightMaterialIds::kFallbackVariantTheme2.View() == SceneBindingIds::kVariantMaterialC);

void BindMaterial(engine::Container& c, std::string_view id, std::shared_ptr<engine::Material> material) {
  c.Bind<engine::Material>().WithId(std::string(id)).FromInstance(std::move(material)).AsCached();
}

}  // namespace

SceneInstallerSettings SceneInstallerSettings::WithBuiltInTexts(std::shared_ptr<engine::Transform> modelRoot) {
  return SceneInstallerSettings(std::move(modelRoot),
                                engine::Resources::LoadText(StructureRelationData::kStructuresPath),
                                engine::Resources::LoadText(StructureRelationData::kRelationsPath),
                                engine::Resources::LoadText(StructureRelationData::kMeshNamesPath), nullptr, nullptr,
                                nullptr, nullptr, nullptr, LayerMode::Transparent, nullptr, 0.2f, true, true, nullptr);
}

void SceneServicesInstaller::InstallBindings() {
  auto& c = container_;
  auto log = c.TryResolve<ILogService>();

  // 1. The viewer's input and camera components, then the anchor registry.
  c.BindInterfacesAndSelfTo<InputManager>().FromComponentInScene().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<OrbitCameraController>().FromComponentInScene().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<RegionAnchorRegistry>().FromComponentInScene().AsSingle();

  // 2. The scene camera and the viewer's tuning values (their defaults).
  c.Bind<engine::Camera>().FromComponentInScene().AsSingle();
  c.Bind<ViewerInputSettings>().AsSingle();

  // 3. The camera pivot service and its sources, in the order it asks them.
  c.Bind<ICameraPivotService>().To<CameraPivotService>().FromComponentInScene().AsSingle();
  c.Bind<ICameraPivotSource>().To<SelectionPivotSource>().AsSingle();
  c.Bind<ICameraPivotSource>().To<RegionPivotSource>().AsSingle();
  c.Bind<ICameraPivotSource>().To<RegionAnchorPivotSource>().AsSingle();

  // 4. Asset loading (the viewer's asset-label loader joins here).
  c.Bind<PrefabLoader>().AsSingle();
  c.Bind<IAssetSource>().To<AssetSource>().AsSingle();
  c.Bind<IAssetBatchLoader>().To<AssetBatchLoader>().AsSingle();
  c.Bind<ISceneLoader>().To<SceneLoadSequence>().AsSingle();

  // 5. The catalogue and the relations, from the three relation texts.
  auto relationData = StructureRelationData::FromTexts(TextOf(settings_.RelationText1), TextOf(settings_.RelationText2),
                                                       TextOf(settings_.RelationText3),
                                                       StructureNameTables::LoadBuiltIn(log.get()), log.get());
  c.Bind<StructureCatalog>().FromInstance(relationData);
  c.Bind<IStructureRelationData>().FromInstance(relationData);
  // The localization service looks the structures' names up in it.
  c.Bind<IStructureNameSource>().FromInstance(relationData);

  // 6. Structure lists.
  c.Bind<IStructureObjectList>().To<StructureObjectList>().AsSingle();

  // 7. The model root.
  if (settings_.ModelRoot) {
    c.Bind<engine::Transform>().WithId(std::string(SceneBindingIds::kModelRoot)).FromInstance(settings_.ModelRoot).AsSingle().NonLazy();
  }

  // 8. The loaded model's registry and the instantiator of its parts.
  c.BindInterfacesAndSelfTo<ModelObjectRegistry>().AsSingle();
  c.Bind<IAssetInstantiator>().To<ModelInstantiator>().AsSingle();
  c.Bind<IVisibilityChangeNotifier>().To<VisibilityChangeNotifier>().AsSingle();
  c.BindInterfacesTo<ViewerResetService>().AsSingle();

  // 9. What is loaded; the region key starts as the default key.
  auto keyState = std::make_shared<RegionKeyState>(std::string(), std::string());
  keyState->SetRegionKey(RegionKeys::Default());
  c.Bind<IRegionKeyState>().FromInstance(keyState);

  // 10. The model's registrar (the registry bound above) and the asset keys
  // of a content id.
  c.Bind<IContentAssetKeys>().To<PartContentAssetKeys>().AsSingle();

  // 11. Picking: the dispatcher, and the components that act on clicks.
  c.Bind<IPickDispatcher>().To<PickDispatcher>().AsSingle();
  c.BindInterfacesTo<TapPicker>().FromComponentInScene().AsSingle().NonLazy();
  c.BindInterfacesTo<DoubleClickDetector>().FromComponentInScene().AsSingle().NonLazy();

  // 12. Colour coding, on a new object.
  c.BindInterfacesTo<ColourCodingMode>().FromNewComponentOnNewGameObject().AsSingle();

  // 13. Highlight variants, the two pick handlers (asked in this order: the
  //     keyword handler must come before the structure pick handler, which
  //     accepts every structure), the selection and the selected set.
  c.Bind<IMaterialVariantService>().To<MaterialVariantManager>().AsSingle();
  c.Bind<IPickHandler>().To<KeywordPickHandler>().AsSingle();
  c.Bind<IPickHandler>().To<StructurePickHandler>().AsSingle();
  c.Bind<ISelectionService>().To<SelectionService>().AsSingle();
  c.Bind<ISelectedSet>().To<SelectedSet>().AsSingle();

  // 14. The markers root (by its transform: the container binds components, not bare objects).
  if (settings_.MarkersRoot) {
    c.Bind<engine::Transform>().WithId(std::string(SceneBindingIds::kMarkerRoot)).FromInstance(settings_.MarkersRoot->GetTransform());
  }

  // 15. The pin factory (the built-in pin).
  c.Bind<IPinFactory>().To<PinFactory>().AsSingle();

  // 16. Where a structure's pins come from: the given placement list, the
  //     scene's placement component, or no pins.
  if (settings_.UseStructureInfoComponent) {
    if (settings_.StructureInfoText) {
      c.Bind<IStructureInfoProvider>().To<PlacementListProvider>().AsSingle().WithArguments(settings_.StructureInfoText);
    } else {
      c.Bind<IStructureInfoProvider>().To<PlacementListComponent>().FromComponentInScene().AsSingle();
    }
  } else {
    c.Bind<IStructureInfoProvider>().To<NoPlacementsProvider>().AsSingle();
  }

  // 17. The pins' fade runner on a new object, their effects, the structure
  //     information state and the pin controller (made at start, so that it
  //     follows the state from the first selection). The viewer's world
  //     label joins here.
  c.BindInterfacesTo<PinFadeRunner>().FromNewComponentOnNewGameObject().AsSingle();
  c.Bind<IPinEffects>().To<PinEffects>().AsSingle();
  c.Bind<IStructureInfoState>().To<StructureInfoState>().AsSingle();
  c.Bind<IPinController>().To<PinController>().AsSingle().NonLazy();

  // 18. The scene extras: the markers, when the scene has them.
  if (settings_.BindSceneExtras && engine::Runtime::Current().GetScene().FindObjectOfType<MarkerPlacer>(true)) {
    c.Bind<MarkerPlacementProvider>().FromComponentInScene().AsSingle();
    c.Bind<MarkerPlacer>().FromComponentInScene().AsSingle().NonLazy();
  }

  // 19. Pin suppression.
  c.Bind<IPinVisibility>().To<PinVisibility>().AsSingle();

  // 20. The four highlight materials (the built-in ones for fields the
  //     scene leaves empty), the ghost material when there is one, and the
  //     ghost opacity.
  BindMaterial(c, SceneBindingIds::kOverlayMaterial,
               settings_.Material1 ? settings_.Material1 : HighlightMaterials::DefaultOverlay());
  BindMaterial(c, SceneBindingIds::kVariantMaterialA,
               settings_.Material2 ? settings_.Material2 : HighlightMaterials::DefaultVariant(false));
  BindMaterial(c, SceneBindingIds::kVariantMaterialB,
               settings_.Material3 ? settings_.Material3 : HighlightMaterials::DefaultVariant(true));
  BindMaterial(c, SceneBindingIds::kVariantMaterialC,
               settings_.Material4 ? settings_.Material4 : HighlightMaterials::DefaultVariant(true));
  if (settings_.GhostMaterial) BindMaterial(c, SceneBindingIds::kGhostMaterial, settings_.GhostMaterial);
  c.Bind<float>().WithId(std::string(SceneBindingIds::kGhostOpacity)).FromInstance(std::make_shared<float>(settings_.GhostOpacity)).AsCached();

  // 21. The variant and tint materials of the structure kinds, indexed by a
  //     component of their own when it starts.
  c.BindInterfacesTo<ChildNameRegistry>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();

  // 22. Focus, visibility, the hide-on-pick tracker, the multi-select
  //     switch and the picking switch.
  c.Bind<IFocusService>().To<FocusTargetService>().AsSingle();
  c.Bind<IObjectVisibilityService>().To<ObjectVisibilityService>().AsSingle();
  c.Bind<IRecentPickTracker>().To<RecentPickTracker>().AsSingle();
  c.Bind<ILinkedVisibility>().To<LinkedVisibility>().AsSingle();
  c.Bind<IMultiSelectMode>().To<MultiSelectMode>().AsSingle();
  c.Bind<IPickingSwitch>().To<PickingSwitch>().AsSingle();

  // 23. The name dictionary.
  c.Bind<IStructureNameDictionary>().FromInstance(StructureNameDictionary::LoadBuiltIn(*relationData, log.get()));

  // 24. Region actions, relations and region stepping.
  c.Bind<IRegionActions>().To<RegionActions>().AsSingle();
  c.Bind<ILinkedObjectProvider>().To<LinkedObjectProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<BoneRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<OrganRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<NerveRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<CartilageRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<VeinRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<NervePrefixRelationProvider>().AsSingle();
  c.Bind<IRelatedStructureProvider>().To<ToothRelationProvider>().AsSingle();
  c.Bind<IRelationProviderSet>().To<RelationProviderSet>().AsSingle();
  c.Bind<StructureInfoLoader>().AsSingle();
  c.Bind<IReturnTargetStore>().To<ReturnTargetStore>().AsSingle();
  c.Bind<IRegionStepTable>().To<RegionKeyNormalizer>().AsSingle();
  c.Bind<IRegionSetNavigator>().To<RegionSetNavigator>().AsSingle();
  c.Bind<IAncestorPathRule>().To<OrganAncestorPathRule>().AsSingle();
  c.Bind<IAncestorPathRule>().To<VeinAncestorPathRule>().AsSingle();
  c.Bind<IStructureRelationGraph>().To<StructureRelationGraph>().AsSingle();

  // 25. The layer mode.
  c.Bind<LayerMode>().FromInstance(std::make_shared<LayerMode>(settings_.Mode)).AsCached();

  // 26. Isolation with its hidden and transparent looks, and the structure rules.
  c.Bind<IVisibilityHistory>().To<VisibilityHistory>().AsSingle();
  c.Bind<IDisplayMode>().To<HiddenDisplayMode>().AsSingle();
  c.Bind<IDisplayMode>().To<TransparentDisplayMode>().FromMethod([](engine::Container& container) {
    return std::make_shared<TransparentDisplayMode>(
        container.HasBinding<engine::Material>(SceneBindingIds::kGhostMaterial)
            ? container.Resolve<engine::Material>(SceneBindingIds::kGhostMaterial)
            : nullptr,
        *container.Resolve<float>(SceneBindingIds::kGhostOpacity));
  }).AsSingle();
  c.Bind<IStructureRule>().To<BoneRule>().AsSingle();
  c.Bind<IStructureRule>().To<NerveRule>().AsSingle();
  c.Bind<IStructureRule>().To<MuscleRule>().AsSingle();
  c.Bind<IStructureRule>().To<OrganRule>().AsSingle();
  c.Bind<IStructureRule>().To<VeinRule>().AsSingle();
  c.Bind<IStructureRule>().To<ArteryRule>().AsSingle();
  c.Bind<IStructureRule>().To<NerveRootRule>().AsSingle();
  c.Bind<IContainerStructureList>().To<ContainerStructureList>().AsSingle();
  c.Bind<ContainerChildVisibility>().AsSingle();

  // 27. The scene facade.
  c.Bind<ISceneFacade>().To<SceneFacade>().AsSingle();
}

}  // namespace velmora
