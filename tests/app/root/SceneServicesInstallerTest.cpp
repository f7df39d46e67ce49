#include "app/root/SceneServicesInstaller.h"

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
#include "viewer/ICameraPivotSource.h"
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
#include "support/EngineTest.h"

namespace velmora {
namespace {

template <class T, class... Impls>
void ExpectOrder(const std::vector<std::shared_ptr<T>>& list) {
  ASSERT_EQ(list.size(), sizeof...(Impls));
  std::vector<bool> matches;
  std::size_t i = 0;
  (matches.push_back(std::dynamic_pointer_cast<Impls>(list[i++]) != nullptr), ...);
  EXPECT_EQ(matches, std::vector<bool>(sizeof...(Impls), true));
}

class SceneServicesInstallerTest : public testing::EngineTest {
 protected:
  SceneServicesInstallerTest() {
    // What the core services and, later, the viewer's rows provide.
    container_.Bind<ILogService>().To<ConsoleLogService>().AsSingle();
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<INavigationService>().To<testing::RecordingNavigation>().AsSingle();
    container_.Bind<ILocalizationService>().To<testing::TableLocalization>().AsSingle();
    container_.Bind<IFocusService>().To<testing::RecordingFocus>().AsSingle();
    container_.Bind<IMaterialVariantService>().To<testing::RecordingMaterials>().AsSingle();
    container_.Bind<IMultiSelectMode>().To<testing::RecordingMultiSelect>().AsSingle();
    auto registry = std::make_shared<testing::ModelRegistry>();
    container_.Bind<ISceneObjectRegistry>().FromInstance(registry);
    container_.Bind<ILoadedObjectsRegistrar>().FromInstance(registry);
    container_.Bind<IContentAssetKeys>().To<testing::PartLabelAssetKeys>().AsSingle();
    container_.Bind<IAssetInstantiator>().FromMethod([registry](engine::Container& c) {
      return std::make_shared<testing::ModelInstantiator>(
          registry, std::dynamic_pointer_cast<StructureRelationData>(c.Resolve<StructureCatalog>()));
    });
    // The scene's components.
    auto anchors = engine::GameObject::Create("Anchors");
    anchors->AddComponent<RegionAnchorRegistry>();
    anchors->AddComponent<engine::Camera>();
    root_ = engine::GameObject::Create("Model");
    SceneServicesInstaller(container_, SceneInstallerSettings::WithBuiltInTexts(root_->GetTransform())).InstallBindings();
  }

  engine::Container container_;
  std::shared_ptr<engine::GameObject> root_;
};

TEST_F(SceneServicesInstallerTest, TheSceneServicesResolveAsSingleInstancesWithTheBuiltInData) {
  auto loader = container_.Resolve<ISceneLoader>();
  EXPECT_NE(std::dynamic_pointer_cast<SceneLoadSequence>(loader), nullptr);
  EXPECT_EQ(container_.Resolve<ISceneLoader>(), loader);
  EXPECT_EQ(container_.Resolve<IRegionKeyState>()->RegionKey(), RegionKeys::Default());
  EXPECT_EQ(container_.Resolve<IRegionKeyState>()->ContentId(), "");

  auto catalog = container_.Resolve<StructureCatalog>();
  EXPECT_EQ(catalog->Count(), 355u);
  EXPECT_EQ(std::dynamic_pointer_cast<IStructureRelationData>(catalog), container_.Resolve<IStructureRelationData>());
  ASSERT_TRUE(catalog->Find("Heart")->Names);
  EXPECT_EQ(catalog->Find("Heart")->Names->Russian, "Сердце");
  EXPECT_EQ(container_.Resolve<IStructureNameSource>()->FindStructureNames("Heart")->English, "Heart");
  EXPECT_GT(container_.Resolve<IStructureNameDictionary>()->Count(), 0u);

  auto reset = container_.Resolve<IViewerReset>();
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
  EXPECT_EQ(container_.ResolveAll<ICameraPivotSource>().size(), 1u);
  EXPECT_EQ(*container_.Resolve<float>(SceneBindingIds::kGhostOpacity), 0.2f);
  EXPECT_EQ(container_.Resolve<engine::Transform>(SceneBindingIds::kModelRoot), root_->GetTransform());
}

TEST_F(SceneServicesInstallerTest, RulesProvidersAndPathRulesArriveInBindingOrder) {
  ExpectOrder<IStructureRule, BoneRule, NerveRule, MuscleRule, OrganRule, VeinRule, ArteryRule, NerveRootRule>(
      container_.ResolveAll<IStructureRule>());
  ExpectOrder<IRelatedStructureProvider, BoneRelationProvider, OrganRelationProvider, NerveRelationProvider,
              CartilageRelationProvider, VeinRelationProvider, NervePrefixRelationProvider, ToothRelationProvider>(
      container_.ResolveAll<IRelatedStructureProvider>());
  ExpectOrder<IAncestorPathRule, OrganAncestorPathRule, VeinAncestorPathRule>(container_.ResolveAll<IAncestorPathRule>());
}

TEST_F(SceneServicesInstallerTest, TheInstalledServicesLoadTheSampleModel) {
  auto loader = container_.Resolve<ISceneLoader>();
  auto task = loader->LoadAsync(SceneOpenRequest("bone_head", {}, false, false, false), {});
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(container_.Resolve<ISceneObjectRegistry>()->AllStructures().size(), 6u);
  auto navigator = container_.Resolve<IRegionSetNavigator>();
  navigator->RefreshStepState();
  EXPECT_EQ(navigator->EffectiveRegionKey(), "head");
  EXPECT_TRUE(navigator->CanGoNext());
}

}  // namespace
}  // namespace velmora
