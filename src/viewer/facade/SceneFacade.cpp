/*
 * Sorts the scene's services into eight small read-only groups and keeps those groups for the
 * facade. The constructor takes the shared pointers by value and moves each one into the group
 * that holds it from then on. A caller then reaches a service in two steps: a group accessor on
 * the facade, and a service accessor on that group. The group classes sit in an unnamed namespace,
 * so other code knows them only through their interfaces. They hold nothing but the pointers,
 * which are set at construction and not replaced later.
 */
#include "viewer/facade/SceneFacade.h"

#include <utility>

namespace velmora {

namespace {

// The other group classes repeat this pattern: a constructor that stores the pointers and const
// accessors that return them. There is no setter, so a group cannot be pointed at another service
// once it is built.
class SceneLoadingGroup final : public ISceneLoadingGroup {
 public:
  // Taking the pointers by value and moving them passes ownership along without an extra change of
  // the reference count. Nothing is checked here: a null argument is stored and later returned as
  // null.
  SceneLoadingGroup(std::shared_ptr<ISceneLoader> loader, std::shared_ptr<IAssetPreloader> preloader)
      : loader_(std::move(loader)), preloader_(std::move(preloader)) {}
  // The reference is to the group's own member, so it is valid only while the group lives; a
  // caller that needs the service for longer must copy the shared pointer. The const protects the
  // pointer, not the service, so non-const operations can still be called through it.
  const std::shared_ptr<ISceneLoader>& Loader() const override { return loader_; }
  const std::shared_ptr<IAssetPreloader>& Preloader() const override { return preloader_; }

 private:
  std::shared_ptr<ISceneLoader> loader_;
  std::shared_ptr<IAssetPreloader> preloader_;
};

// Group and service share a name here: Selection() on the facade returns this group, and
// Selection() on the group returns the service, so the full path is
// facade.Selection().Selection(). Focus() and Camera() double up in the same way.
class SelectionGroup final : public ISelectionGroup {
 public:
  // Members are initialised in the order of their declaration, whatever the order of this list, so
  // keep the two alike when adding a service. Each initialiser moves from its own parameter and
  // none reads an earlier member.
  SelectionGroup(std::shared_ptr<ISelectionService> selection, std::shared_ptr<ISelectedSet> selectedSet,
                 std::shared_ptr<IPickingSwitch> picking, std::shared_ptr<IMultiSelectMode> multiSelect)
      : selection_(std::move(selection)),
        selectedSet_(std::move(selectedSet)),
        picking_(std::move(picking)),
        multiSelect_(std::move(multiSelect)) {}
  const std::shared_ptr<ISelectionService>& Selection() const override { return selection_; }
  const std::shared_ptr<ISelectedSet>& SelectedSet() const override { return selectedSet_; }
  const std::shared_ptr<IPickingSwitch>& Picking() const override { return picking_; }
  const std::shared_ptr<IMultiSelectMode>& MultiSelect() const override { return multiSelect_; }

 private:
  std::shared_ptr<ISelectionService> selection_;
  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<IPickingSwitch> picking_;
  std::shared_ptr<IMultiSelectMode> multiSelect_;
};

// Reading either property has no side effect: something happens only when an operation of the
// returned service is called.
class FocusGroup final : public IFocusGroup {
 public:
  FocusGroup(std::shared_ptr<IFocusService> focus, std::shared_ptr<IMaterialVariantService> materialVariants)
      : focus_(std::move(focus)), materialVariants_(std::move(materialVariants)) {}
  const std::shared_ptr<IFocusService>& Focus() const override { return focus_; }
  const std::shared_ptr<IMaterialVariantService>& MaterialVariants() const override { return materialVariants_; }

 private:
  std::shared_ptr<IFocusService> focus_;
  std::shared_ptr<IMaterialVariantService> materialVariants_;
};

// The regionAux name stands for the IReturnTargetStore service in the parameter, the member and
// the accessor alike, so a search for uses of that service has to cover RegionAux() too.
class RegionNavigationGroup final : public IRegionNavigationGroup {
 public:
  RegionNavigationGroup(std::shared_ptr<IRegionSetNavigator> navigator, std::shared_ptr<IRegionActions> regionActions,
                        std::shared_ptr<IReturnTargetStore> regionAux)
      : navigator_(std::move(navigator)), regionActions_(std::move(regionActions)), regionAux_(std::move(regionAux)) {}
  const std::shared_ptr<IRegionSetNavigator>& Navigator() const override { return navigator_; }
  const std::shared_ptr<IRegionActions>& RegionActions() const override { return regionActions_; }
  const std::shared_ptr<IReturnTargetStore>& RegionAux() const override { return regionAux_; }

 private:
  std::shared_ptr<IRegionSetNavigator> navigator_;
  std::shared_ptr<IRegionActions> regionActions_;
  std::shared_ptr<IReturnTargetStore> regionAux_;
};

// The group does not keep its services in step: a call made through ObjectVisibility() is not
// passed on to History() or LinkedVisibility() by this class.
class VisibilityGroup final : public IVisibilityGroup {
 public:
  VisibilityGroup(std::shared_ptr<IObjectVisibilityService> objectVisibility,
                  std::shared_ptr<IVisibilityHistory> history, std::shared_ptr<IRecentPickTracker> recentPick,
                  std::shared_ptr<ILinkedVisibility> linkedVisibility, std::shared_ptr<IColourCodingMode> colourCoding)
      : objectVisibility_(std::move(objectVisibility)),
        history_(std::move(history)),
        recentPick_(std::move(recentPick)),
        linkedVisibility_(std::move(linkedVisibility)),
        colourCoding_(std::move(colourCoding)) {}
  const std::shared_ptr<IObjectVisibilityService>& ObjectVisibility() const override { return objectVisibility_; }
  const std::shared_ptr<IVisibilityHistory>& History() const override { return history_; }
  const std::shared_ptr<IRecentPickTracker>& RecentPick() const override { return recentPick_; }
  const std::shared_ptr<ILinkedVisibility>& LinkedVisibility() const override { return linkedVisibility_; }
  const std::shared_ptr<IColourCodingMode>& ColourCoding() const override { return colourCoding_; }

 private:
  std::shared_ptr<IObjectVisibilityService> objectVisibility_;
  std::shared_ptr<IVisibilityHistory> history_;
  std::shared_ptr<IRecentPickTracker> recentPick_;
  std::shared_ptr<ILinkedVisibility> linkedVisibility_;
  std::shared_ptr<IColourCodingMode> colourCoding_;
};

// The services are shared, not owned alone: destroying the group drops its four references, and a
// service goes with it only when nobody else still holds one.
class AnnotationGroup final : public IAnnotationGroup {
 public:
  AnnotationGroup(std::shared_ptr<IPinController> pins, std::shared_ptr<IStructureInfoState> infoState,
                  std::shared_ptr<IStructureInfoProvider> infoProvider, std::shared_ptr<IPinVisibility> pinVisibility)
      : pins_(std::move(pins)),
        infoState_(std::move(infoState)),
        infoProvider_(std::move(infoProvider)),
        pinVisibility_(std::move(pinVisibility)) {}
  const std::shared_ptr<IPinController>& Pins() const override { return pins_; }
  const std::shared_ptr<IStructureInfoState>& InfoState() const override { return infoState_; }
  const std::shared_ptr<IStructureInfoProvider>& InfoProvider() const override { return infoProvider_; }
  const std::shared_ptr<IPinVisibility>& PinVisibility() const override { return pinVisibility_; }

 private:
  std::shared_ptr<IPinController> pins_;
  std::shared_ptr<IStructureInfoState> infoState_;
  std::shared_ptr<IStructureInfoProvider> infoProvider_;
  std::shared_ptr<IPinVisibility> pinVisibility_;
};

class CameraGroup final : public ICameraGroup {
 public:
  CameraGroup(std::shared_ptr<IOrbitCamera> camera, std::shared_ptr<ICameraPivotService> pivot,
              std::shared_ptr<IRegionAnchorRegistry> regionAnchors)
      : camera_(std::move(camera)), pivot_(std::move(pivot)), regionAnchors_(std::move(regionAnchors)) {}
  const std::shared_ptr<IOrbitCamera>& Camera() const override { return camera_; }
  // The reference itself is valid even in a scene without a pivot; the pointer it refers to is
  // then null, so test it before use.
  const std::shared_ptr<ICameraPivotService>& Pivot() const override { return pivot_; }
  const std::shared_ptr<IRegionAnchorRegistry>& RegionAnchors() const override { return regionAnchors_; }

 private:
  std::shared_ptr<IOrbitCamera> camera_;
  std::shared_ptr<ICameraPivotService> pivot_;
  std::shared_ptr<IRegionAnchorRegistry> regionAnchors_;
};

// Both accessors return the same two objects for the whole life of the group. What changes with
// the loaded model has to be read from the service again; a pointer fetched anew brings nothing
// new.
class ModelGroup final : public IModelGroup {
 public:
  ModelGroup(std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<ISceneObjectRegistry> objects)
      : keyState_(std::move(keyState)), objects_(std::move(objects)) {}
  const std::shared_ptr<IRegionKeyState>& KeyState() const override { return keyState_; }
  const std::shared_ptr<ISceneObjectRegistry>& Objects() const override { return objects_; }

 private:
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<ISceneObjectRegistry> objects_;
};

}  // namespace

// The parameter order follows the injection list in the header, not the grouping: regionAnchors
// comes last, after the model services, yet goes into the camera group. A new service therefore
// needs the same position in the injection list and in both signatures, besides its place in a
// group. In the initialisers, a plain name such as selection is the service and selection_ is the
// group built around it.
SceneFacade::SceneFacade(
    std::shared_ptr<ISceneLoader> loader, std::shared_ptr<IAssetPreloader> preloader,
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
    std::shared_ptr<IRegionAnchorRegistry> regionAnchors)
    : loading_(std::make_unique<SceneLoadingGroup>(std::move(loader), std::move(preloader))),
      selection_(std::make_unique<SelectionGroup>(std::move(selection), std::move(selectedSet), std::move(picking),
                                                  std::move(multiSelect))),
      focus_(std::make_unique<FocusGroup>(std::move(focus), std::move(materialVariants))),
      regions_(std::make_unique<RegionNavigationGroup>(std::move(navigator), std::move(regionActions),
                                                       std::move(regionAux))),
      visibility_(std::make_unique<VisibilityGroup>(std::move(objectVisibility), std::move(history),
                                                    std::move(recentPick), std::move(linkedVisibility),
                                                    std::move(colourCoding))),
      annotations_(std::make_unique<AnnotationGroup>(std::move(pins), std::move(infoState), std::move(infoProvider),
                                                     std::move(pinVisibility))),
      camera_(std::make_unique<CameraGroup>(std::move(camera), std::move(pivot), std::move(regionAnchors))),
      model_(std::make_unique<ModelGroup>(std::move(keyState), std::move(objects))) {}

// The groups are deleted through their interface pointers, which works because each interface has
// a virtual destructor. They go in reverse order of declaration, from model_ to loading_.
SceneFacade::~SceneFacade() = default;

}  // namespace velmora
