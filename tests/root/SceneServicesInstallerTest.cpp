/*
 * Checks the bindings that SceneServicesInstaller puts into a dependency container, both by
 * resolving them and by using them on a small sample model. The fixture first binds core services
 * and builds a scene with a camera and viewer components, then runs the installer, so each test
 * starts from a freshly installed container. Some tests compare resolved pointers, types and
 * order; others load content, simulate clicks or show pins and read the result back from the
 * shared services. Two further containers cover other installer settings, and the last test adds
 * the remaining services that the main viewer's presenter needs.
 */
#include "root/SceneServicesInstaller.h"

#include "app/prefs/JsonRecordStore.h"
#include "root/ApplicationScreens.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "ui/ShellTestSupport.h"

#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/scene/Camera.h"
#include "scene/assets/IAssetBatchLoader.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/loading/SceneLoadSequence.h"
#include "scene/loading/ViewerResetService.h"
#include "scene/names/StructureNameDictionary.h"
#include "scene/regions/IRegionActions.h"
#include "scene/regions/IReturnTargetStore.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/services/ICameraPivotSource.h"
#include "scene/regions/RegionKeys.h"
#include "scene/regions/RegionSetNavigator.h"
#include "scene/rules/AncestorPathRules.h"
#include "scene/rules/RelationProviders.h"
#include "scene/rules/StructureRules.h"
#include "scene/structures/StructureRelationData.h"
#include "scene/visibility/IVisibilityHistory.h"
#include "scene/visibility/ILinkedVisibility.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "scene/support/SampleModel.h"
#include "scene/support/SceneDoubles.h"
#include "viewer/colour/ColourCodingMode.h"
#include "viewer/display/HiddenDisplayMode.h"
#include "viewer/display/TransparentDisplayMode.h"
#include "viewer/facade/ISceneFacade.h"
#include "viewer/facade/ViewerDoubles.h"
#include "viewer/materials/MaterialVariantManager.h"
#include "viewer/pins/PinController.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/pins/PlacementListProvider.h"
#include "support/EngineTest.h"
#include "engine/core/InputSimulator.h"
#include "scene/regions/RegionAnchorPivotSource.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/FocusTargetService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/camera/RegionPivotSource.h"
#include "viewer/camera/SelectionPivotSource.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/KeywordPickHandler.h"
#include "viewer/picking/StructurePickHandler.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/selection/MultiSelectMode.h"
#include "viewer/support/SampleModelScene.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

class PickingSwitchStandIn : public IPickingSwitch {};
class RecentPickStandIn : public IRecentPickTracker {};

// Compares a resolved list with the expected classes position by position. The comma fold runs
// left to right, so list[0] is cast to the first type in Impls, list[1] to the second, and so on.
// With two expected types in swapped order, matches becomes {false, false}.
template <class T, class... Impls>
void ExpectOrder(const std::vector<std::shared_ptr<T>>& list) {
  // The sizes must agree before the fold below indexes the list. A mismatch leaves this helper
  // only; the calling test carries on.
  ASSERT_EQ(list.size(), sizeof...(Impls));
  std::vector<bool> matches;
  std::size_t i = 0;
  (matches.push_back(std::dynamic_pointer_cast<Impls>(list[i++]) != nullptr), ...);
  // Comparing whole vectors in one expectation lets the failure message show which positions are
  // wrong, not only the first.
  EXPECT_EQ(matches, std::vector<bool>(sizeof...(Impls), true));
}

// GoogleTest builds a new fixture for each test, so instances cached by the container, scene
// objects and bindings added inside one test don't reach the next.
class SceneServicesInstallerTest : public testing::EngineTest {
 protected:
  SceneServicesInstallerTest() {
    // What the core services and the model's loading services provide.
    container_.Bind<ILogService>().To<ConsoleLogService>().AsSingle();
    // The store is bound beside the settings service because the service is built on an
    // ISettingsStore. Bindings are by interface, so the installed services never name these
    // concrete classes.
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<INavigationService>().To<testing::RecordingNavigation>().AsSingle();
    container_.Bind<ILocalizationService>().To<testing::TableLocalization>().AsSingle();
    // The scene's components, the camera in front of the body.
    auto anchors = engine::GameObject::Create("Anchors");
    // The registry, the camera and the pin list share one object, while the input and picking
    // components sit on another. Later tests expect the container to hand out these scene
    // components rather than copies of its own.
    anchors->AddComponent<RegionAnchorRegistry>();
    camera_ = anchors->AddComponent<engine::Camera>();
    anchors->SetTag("MainCamera");
    camera_->SetOrthographic(true);
    camera_->SetOrthographicSize(0.3f);
    // The camera stands at z = 5 and looks along negative z at height 1.55. The click test turns
    // world points into screen points through this camera, so moving it or changing its size can
    // make those clicks miss.
    camera_->GetTransform()->SetPositionAndRotation({0, 1.55f, 5}, engine::Quaternion::LookRotation({0, 0, -1}));
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->AddComponent<InputManager>();
    viewer->AddComponent<OrbitCameraController>();
    viewer->AddComponent<CameraPivotService>();
    viewer->AddComponent<TapPicker>();
    viewer->AddComponent<DoubleClickDetector>();
    pinList_ = anchors->AddComponent<PlacementListComponent>();
    root_ = engine::GameObject::Create("Model");
    // Installation comes last, once the scene components and the model root exist. The installer
    // is a temporary that is gone after this statement; what it leaves behind is the bindings in
    // the container.
    SceneServicesInstaller(container_, SceneInstallerSettings::WithBuiltInTexts(root_->GetTransform())).InstallBindings();
  }

  // Declared first and therefore destroyed last, after the fixture has let go of its own handles
  // to the scene objects below.
  engine::Container container_;
  std::shared_ptr<engine::GameObject> root_;
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<PlacementListComponent> pinList_;
};

TEST_F(SceneServicesInstallerTest, TheSceneServicesResolveAsSingleInstancesWithTheBuiltInData) {
  auto loader = container_.Resolve<ISceneLoader>();
  EXPECT_NE(std::dynamic_pointer_cast<SceneLoadSequence>(loader), nullptr);
  // Resolving twice and comparing pointers is how single-instance binding is checked: a binding
  // that built a new object per call would give two addresses.
  EXPECT_EQ(container_.Resolve<ISceneLoader>(), loader);
  EXPECT_EQ(container_.Resolve<IRegionKeyState>()->RegionKey(), RegionKeys::Default());
  EXPECT_EQ(container_.Resolve<IRegionKeyState>()->ContentId(), "");

  auto catalog = container_.Resolve<StructureCatalog>();
  // The exact size of the built-in catalogue. Adding or removing a structure in that data means
  // updating this number too.
  EXPECT_EQ(catalog->Count(), 355u);
  EXPECT_EQ(std::dynamic_pointer_cast<IStructureRelationData>(catalog), container_.Resolve<IStructureRelationData>());
  // Asserted rather than expected, because the next line dereferences Names.
  ASSERT_TRUE(catalog->Find("Heart")->Names);
  EXPECT_EQ(catalog->Find("Heart")->Names->Russian, "Сердце");
  EXPECT_EQ(container_.Resolve<IStructureNameSource>()->FindStructureNames("Heart")->English, "Heart");
  EXPECT_GT(container_.Resolve<IStructureNameDictionary>()->Count(), 0u);

  auto reset = container_.Resolve<IViewerReset>();
  // The preloader and the reset are expected to be one object behind two interfaces. Casting both
  // to the concrete class gives pointers of the same type to compare.
  EXPECT_EQ(std::dynamic_pointer_cast<ViewerResetService>(container_.Resolve<IAssetPreloader>()),
            std::dynamic_pointer_cast<ViewerResetService>(reset));
  EXPECT_NE(container_.Resolve<IRegionSetNavigator>(), nullptr);
  EXPECT_NE(container_.Resolve<IRegionActions>(), nullptr);
  EXPECT_NE(container_.Resolve<IReturnTargetStore>(), nullptr);
  EXPECT_NE(container_.Resolve<IVisibilityHistory>(), nullptr);
  EXPECT_NE(container_.Resolve<IObjectVisibilityService>(), nullptr);
  EXPECT_NE(container_.Resolve<ILinkedVisibility>(), nullptr);
  EXPECT_EQ(container_.Resolve<RegionAnchorRegistry>(),
            std::dynamic_pointer_cast<RegionAnchorRegistry>(container_.Resolve<IRegionAnchorRegistry>()));
  EXPECT_NE(std::dynamic_pointer_cast<FocusTargetService>(container_.Resolve<IFocusService>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<MultiSelectMode>(container_.Resolve<IMultiSelectMode>()), nullptr);
  EXPECT_EQ(container_.Resolve<ISelectionService>(), container_.Resolve<ISelectionService>());
  EXPECT_EQ(std::dynamic_pointer_cast<OrbitCameraController>(container_.Resolve<IOrbitCamera>()),
            container_.Resolve<OrbitCameraController>());
  EXPECT_EQ(std::dynamic_pointer_cast<InputManager>(container_.Resolve<IInputFrameSource>()),
            container_.Resolve<InputManager>());
  EXPECT_TRUE(container_.Resolve<IPickingSwitch>()->IsPickingEnabled());
  // A plain value is bound under an identifier and comes back as a pointer, hence the dereference.
  // The transparent display mode is expected to carry the same 0.2.
  EXPECT_EQ(*container_.Resolve<float>(SceneBindingIds::kGhostOpacity), 0.2f);
  EXPECT_EQ(container_.Resolve<engine::Transform>(SceneBindingIds::kModelRoot), root_->GetTransform());
}

// ResolveAll returns several bindings of one interface, and their order is part of what is tested.
// Inserting, dropping or moving a row in the installer fails here, so the list below has to change
// along with it.
TEST_F(SceneServicesInstallerTest, RulesProvidersAndPathRulesArriveInBindingOrder) {
  ExpectOrder<IStructureRule, BoneRule, NerveRule, MuscleRule, OrganRule, VeinRule, ArteryRule, NerveRootRule>(
      container_.ResolveAll<IStructureRule>());
  ExpectOrder<IRelatedStructureProvider, BoneRelationProvider, OrganRelationProvider, NerveRelationProvider,
              CartilageRelationProvider, VeinRelationProvider, NervePrefixRelationProvider, ToothRelationProvider>(
      container_.ResolveAll<IRelatedStructureProvider>());
  ExpectOrder<IAncestorPathRule, OrganAncestorPathRule, VeinAncestorPathRule>(container_.ResolveAll<IAncestorPathRule>());
  ExpectOrder<ICameraPivotSource, SelectionPivotSource, RegionPivotSource, RegionAnchorPivotSource>(
      container_.ResolveAll<ICameraPivotSource>());
  ExpectOrder<IPickHandler, KeywordPickHandler, StructurePickHandler>(container_.ResolveAll<IPickHandler>());
  // Both handlers are also components that the fixture placed on the viewer object.
  ExpectOrder<IInputFrameHandler, TapPicker, DoubleClickDetector>(container_.ResolveAll<IInputFrameHandler>());
}

TEST_F(SceneServicesInstallerTest, TheInstalledServicesLoadTheSampleModel) {
  auto loader = container_.Resolve<ISceneLoader>();
  auto task = loader->LoadAsync(SceneOpenRequest("bone_head", {}, false, false, false), {});
  // Loading is asynchronous, so the test waits for completion first. Success is asserted
  // separately, which tells a failed load from one that never ends.
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(container_.Resolve<ISceneObjectRegistry>()->AllStructures().size(), 6u);
  auto navigator = container_.Resolve<IRegionSetNavigator>();
  navigator->RefreshStepState();
  // The request was for "bone_head", and the navigator reports the region part, "head", as its
  // effective key. A further step must be available from there.
  EXPECT_EQ(navigator->EffectiveRegionKey(), "head");
  EXPECT_TRUE(navigator->CanGoNext());
}

// The installed viewer: the components are created when installation ends,
// and a click on a structure of the loaded content selects it.
TEST_F(SceneServicesInstallerTest, AClickOnALoadedStructureSelectsItThroughTheInstalledServices) {
  // The test itself resolves only the loader and the selected set, so the components that turn a
  // click into a selection have to be brought to life here.
  container_.CreateNonLazy();
  auto loader = container_.Resolve<ISceneLoader>();
  auto task = loader->LoadAsync(SceneOpenRequest("bone_head", {}, false, false, false), {});
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  auto probe = testing::SampleModelScene::ProbeOf(Engine(), "Mandible");
  ASSERT_TRUE(probe.has_value());
  // The pointer comes to rest there first (a press after a jump turns the camera).
  auto screen = camera_->WorldToScreenPoint(*probe);
  engine::InputSimulator::MoveMouse({screen.x, screen.y});
  // The move gets a frame of its own, so the press that follows starts from a resting pointer.
  Frames(1);
  engine::InputSimulator::Click(0, {screen.x, screen.y});
  Frames(3);
  auto selected = container_.Resolve<ISelectedSet>()->Items();
  // Asserted because front() on an empty list is undefined behaviour.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected.front()->GetName(), "Mandible");

  // A click beside the head clears the selection.
  auto beside = camera_->WorldToScreenPoint({0.4f, 1.55f, 0.0f});
  // This is another jump of the pointer, so the same move, frame and click sequence is repeated.
  // The point lies at the camera's height but 0.4 to the side.
  engine::InputSimulator::MoveMouse({beside.x, beside.y});
  Frames(1);
  engine::InputSimulator::Click(0, {beside.x, beside.y});
  Frames(3);
  EXPECT_TRUE(container_.Resolve<ISelectedSet>()->Items().empty());
}

// Each facade group must pass on the container's own instance. If a group built or cached a
// separate object, state changed through the facade would not be seen by services that resolve the
// interface directly.
TEST_F(SceneServicesInstallerTest, TheFacadesGroupsReachTheSameSingleInstancesAsTheContainer) {
  auto facade = container_.Resolve<ISceneFacade>();
  // Readiness is expected straight after resolving, with no content loaded.
  EXPECT_TRUE(facade->IsReady());
  EXPECT_EQ(container_.Resolve<ISceneFacade>(), facade);
  EXPECT_EQ(facade->Loading().Loader(), container_.Resolve<ISceneLoader>());
  EXPECT_EQ(facade->Loading().Preloader(), container_.Resolve<IAssetPreloader>());
  EXPECT_EQ(facade->Selection().Selection(), container_.Resolve<ISelectionService>());
  EXPECT_EQ(facade->Selection().SelectedSet(), container_.Resolve<ISelectedSet>());
  EXPECT_EQ(facade->Selection().Picking(), container_.Resolve<IPickingSwitch>());
  EXPECT_EQ(facade->Selection().MultiSelect(), container_.Resolve<IMultiSelectMode>());
  EXPECT_EQ(facade->Focus().Focus(), container_.Resolve<IFocusService>());
  EXPECT_EQ(facade->Focus().MaterialVariants(), container_.Resolve<IMaterialVariantService>());
  // Pointer equality shows only that both sides share an object; the cast also pins down which
  // class is bound.
  EXPECT_NE(std::dynamic_pointer_cast<MaterialVariantManager>(facade->Focus().MaterialVariants()), nullptr);
  EXPECT_EQ(facade->Regions().Navigator(), container_.Resolve<IRegionSetNavigator>());
  EXPECT_EQ(facade->Regions().RegionActions(), container_.Resolve<IRegionActions>());
  EXPECT_EQ(facade->Regions().RegionAux(), container_.Resolve<IReturnTargetStore>());
  EXPECT_EQ(facade->Visibility().ObjectVisibility(), container_.Resolve<IObjectVisibilityService>());
  EXPECT_EQ(facade->Visibility().History(), container_.Resolve<IVisibilityHistory>());
  EXPECT_EQ(facade->Visibility().RecentPick(), container_.Resolve<IRecentPickTracker>());
  EXPECT_EQ(facade->Visibility().LinkedVisibility(), container_.Resolve<ILinkedVisibility>());
  EXPECT_EQ(facade->Visibility().ColourCoding(), container_.Resolve<IColourCodingMode>());
  EXPECT_NE(std::dynamic_pointer_cast<ColourCodingMode>(facade->Visibility().ColourCoding()), nullptr);
  EXPECT_EQ(facade->Annotations().Pins(), container_.Resolve<IPinController>());
  EXPECT_EQ(facade->Annotations().InfoState(), container_.Resolve<IStructureInfoState>());
  EXPECT_EQ(facade->Annotations().InfoProvider(), container_.Resolve<IStructureInfoProvider>());
  EXPECT_EQ(facade->Annotations().PinVisibility(), container_.Resolve<IPinVisibility>());
  EXPECT_EQ(facade->Camera().Camera(), container_.Resolve<IOrbitCamera>());
  EXPECT_EQ(facade->Camera().Pivot(), container_.Resolve<ICameraPivotService>());
  EXPECT_EQ(facade->Camera().RegionAnchors(), container_.Resolve<IRegionAnchorRegistry>());
  EXPECT_EQ(facade->Model().KeyState(), container_.Resolve<IRegionKeyState>());
  EXPECT_EQ(facade->Model().Objects(), container_.Resolve<ISceneObjectRegistry>());
}

TEST_F(SceneServicesInstallerTest, TheViewerRowsBindTheDisplayModesInOrderTheMaterialsAndThePins) {
  auto modes = container_.ResolveAll<IDisplayMode>();
  ExpectOrder<IDisplayMode, HiddenDisplayMode, TransparentDisplayMode>(modes);
  auto transparent = std::dynamic_pointer_cast<TransparentDisplayMode>(modes[1]);
  EXPECT_FLOAT_EQ(transparent->Opacity(), 0.2f) << "the ghost opacity";
  for (auto id : {SceneBindingIds::kOverlayMaterial, SceneBindingIds::kVariantMaterialA,
                  SceneBindingIds::kVariantMaterialB, SceneBindingIds::kVariantMaterialC}) {
    EXPECT_NE(container_.Resolve<engine::Material>(id), nullptr) << id << ": the built-in one for an empty field";
  }
  // Unlike the four materials above, the ghost material has no built-in replacement: with none in
  // the settings, the binding is left out altogether.
  EXPECT_FALSE(container_.HasBinding<engine::Material>(SceneBindingIds::kGhostMaterial));
  EXPECT_NE(container_.Resolve<IMaterialLibrary>(), nullptr);

  // With the structure-info flag and no text, the pins come from the scene's component.
  EXPECT_EQ(std::dynamic_pointer_cast<PlacementListComponent>(container_.Resolve<IStructureInfoProvider>()),
            pinList_);
  auto state = container_.Resolve<IStructureInfoState>();
  auto controller = std::dynamic_pointer_cast<PinController>(container_.Resolve<IPinController>());
  ASSERT_NE(controller, nullptr);
  auto humerus = engine::GameObject::Create("Humerus.lt");
  // The pins are handed to the state, not to the controller. Finding them in the controller
  // afterwards shows that the two are connected through the installed bindings.
  state->Show("Humerus.lt", humerus, container_.Resolve<IStructureInfoProvider>()->GetInfo("Humerus.lt"));
  EXPECT_EQ(controller->AllPins().size(), 2u) << "the built-in placements of the humerus";
}

TEST_F(SceneServicesInstallerTest, AStructureInfoTextGivesTheListProviderAndAClearFlagNoPins) {
  // Only the log service is bound beforehand, so whatever this test resolves must manage without
  // settings, navigation or localization.
  engine::Container withText;
  withText.Bind<ILogService>().To<ConsoleLogService>().AsSingle();
  auto settings = SceneInstallerSettings::WithBuiltInTexts(root_->GetTransform());
  // One entry owned by "Heart", so asking the provider for "Heart" must give exactly one item.
  settings.StructureInfoText = std::make_shared<engine::TextAsset>(
      "pins", R"([{"name": "Apex", "owner": "Heart", "position": {"x": 0, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}}])");
  settings.GhostMaterial = testing::NewMaterial("Ghost");
  SceneServicesInstaller(withText, settings).InstallBindings();
  auto provider = withText.Resolve<IStructureInfoProvider>();
  EXPECT_NE(std::dynamic_pointer_cast<PlacementListProvider>(provider), nullptr);
  EXPECT_EQ(provider->GetInfo("Heart").size(), 1u);
  EXPECT_EQ(withText.Resolve<engine::Material>(SceneBindingIds::kGhostMaterial), settings.GhostMaterial);

  engine::Container cleared;
  // The settings still hold the text with the "Heart" entry. The empty result below therefore
  // shows that a cleared flag wins over a supplied text.
  settings.UseStructureInfoComponent = false;
  SceneServicesInstaller(cleared, settings).InstallBindings();
  EXPECT_TRUE(cleared.Resolve<IStructureInfoProvider>()->GetInfo("Heart").empty());
}

TEST_F(SceneServicesInstallerTest, TheMainViewerIsRegisteredAndItsPresenterIsBuiltFromTheInstalledServices) {
  auto registry = ApplicationScreens::CreateRegistry();
  auto viewer = registry->FindByName("MainViewerView");
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->IsView<MainViewerView>());
  EXPECT_EQ(viewer->PresenterTypeName(), "MainViewerPresenter");
  EXPECT_EQ(viewer->Flags(), ScreenFlags::Pair | ScreenFlags::Mark32);
  // The alternate key is optional, so the primary key is wrapped to compare like with like: the
  // viewer uses one layout for both.
  EXPECT_EQ(viewer->AlternateLayoutKey(), std::optional<std::string>(viewer->PrimaryLayoutKey()));

  // What the core services and the viewer services add.
  auto journal = std::make_shared<std::vector<std::string>>();
  // Bindings can still be added after installation, as long as they are in place before the
  // presenter is instantiated below.
  container_.Bind<IAnalyticsService>().To<testing::RecordingAnalytics>().AsSingle();
  container_.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();
  container_.Bind<IStatusPanel>().To<testing::RecordingStatus>().AsSingle();
  container_.Bind<ISceneToolActions>().FromInstance(std::make_shared<testing::JournalToolActions>(journal));
  container_.Bind<IRegionStepPanel>().FromInstance(std::make_shared<testing::JournalStepPanel>(journal));
  container_.Bind<IContentPackages>().FromInstance(std::make_shared<testing::JournalPackages>(journal));
  container_.Bind<IStructureFinder>().FromInstance(std::make_shared<testing::ListStructureFinder>(
      journal, [] { return std::vector<std::shared_ptr<engine::GameObject>>{}; },
      container_.Resolve<ISelectionService>()));
  // Declared outside the macro, whose statement runs in a scope of its own, so that the presenter
  // can be used afterwards.
  std::shared_ptr<MainViewerPresenter> presenter;
  // The view is passed explicitly as null while the other dependencies come from the container, so
  // construction has to succeed without a view.
  ASSERT_NO_THROW(presenter = container_.Instantiate<MainViewerPresenter>(std::shared_ptr<MainViewerView>()));
  EXPECT_TRUE(presenter->Search().Config()) << "the built-in search data";
  // Disposed while the container and the services it uses are still alive.
  presenter->Dispose();
}

}  // namespace
}  // namespace velmora
