/*
 * Hands out the scene's services through eight group accessors. The container reads the injection
 * list, and the constructor receives the services in that same order and builds every group before
 * it returns. Each accessor then only dereferences a pointer that was set there, which is why none
 * of them tests for null. The groups are not replaced afterwards, so a returned reference holds
 * for as long as the facade lives.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// Wraps the 25 scene services, once, into the facade's eight groups; it has
// no behaviour of its own. The camera pivot service may be absent.
class SceneFacade : public ISceneFacade {
 public:
  using Deps =
      engine::Inject<ISceneLoader, IAssetPreloader, ISelectionService, ISelectedSet, IPickingSwitch, IMultiSelectMode,
                     IFocusService, IMaterialVariantService, IRegionSetNavigator, IRegionActions, IReturnTargetStore,
                     IObjectVisibilityService, IVisibilityHistory, IRecentPickTracker, ILinkedVisibility,
                     IColourCodingMode, IPinController, IStructureInfoState, IStructureInfoProvider, IPinVisibility,
                     IOrbitCamera, engine::InjectOptional<ICameraPivotService>, IRegionKeyState, ISceneObjectRegistry,
                     IRegionAnchorRegistry>;
  // The arguments must stay in the order of Deps. The pivot is the one marked InjectOptional, so
  // it alone may arrive as null by design; it is passed on unchecked.
  SceneFacade(std::shared_ptr<ISceneLoader> loader, std::shared_ptr<IAssetPreloader> preloader,
              std::shared_ptr<ISelectionService> selection, std::shared_ptr<ISelectedSet> selectedSet,
              std::shared_ptr<IPickingSwitch> picking, std::shared_ptr<IMultiSelectMode> multiSelect,
              std::shared_ptr<IFocusService> focus, std::shared_ptr<IMaterialVariantService> materialVariants,
              std::shared_ptr<IRegionSetNavigator> navigator, std::shared_ptr<IRegionActions> regionActions,
              std::shared_ptr<IReturnTargetStore> regionAux, std::shared_ptr<IObjectVisibilityService> objectVisibility,
              std::shared_ptr<IVisibilityHistory> history, std::shared_ptr<IRecentPickTracker> recentPick,
              std::shared_ptr<ILinkedVisibility> linkedVisibility, std::shared_ptr<IColourCodingMode> colourCoding,
              std::shared_ptr<IPinController> pins, std::shared_ptr<IStructureInfoState> infoState,
              std::shared_ptr<IStructureInfoProvider> infoProvider, std::shared_ptr<IPinVisibility> pinVisibility,
              std::shared_ptr<IOrbitCamera> camera, std::shared_ptr<ICameraPivotService> pivot,
              std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<ISceneObjectRegistry> objects,
              std::shared_ptr<IRegionAnchorRegistry> regionAnchors);
  // Ends the life of the groups as well, so references obtained from the accessors must not be
  // used after it.
  ~SceneFacade() override;

  // Can be constant because a constructed facade already holds all its groups; there is no later
  // start-up step to wait for.
  bool IsReady() const override { return true; }
  const ISceneLoadingGroup& Loading() const override { return *loading_; }
  const ISelectionGroup& Selection() const override { return *selection_; }
  const IFocusGroup& Focus() const override { return *focus_; }
  const IRegionNavigationGroup& Regions() const override { return *regions_; }
  const IVisibilityGroup& Visibility() const override { return *visibility_; }
  const IAnnotationGroup& Annotations() const override { return *annotations_; }
  const ICameraGroup& Camera() const override { return *camera_; }
  const IModelGroup& Model() const override { return *model_; }

 private:
  // The const matches the accessors, which give out const groups. Declaration order is also
  // construction order, so loading_ is built first and model_ last.
  std::unique_ptr<const ISceneLoadingGroup> loading_;
  std::unique_ptr<const ISelectionGroup> selection_;
  std::unique_ptr<const IFocusGroup> focus_;
  std::unique_ptr<const IRegionNavigationGroup> regions_;
  std::unique_ptr<const IVisibilityGroup> visibility_;
  std::unique_ptr<const IAnnotationGroup> annotations_;
  std::unique_ptr<const ICameraGroup> camera_;
  std::unique_ptr<const IModelGroup> model_;
};

}  // namespace velmora
