#include "app/root/ViewerServicesInstaller.h"

#include <gtest/gtest.h>

#include "main_viewer/RegionStepPanelPresenter.h"
#include "main_viewer/SceneToolActions.h"
#include "main_viewer/StructureFinder.h"
#include "main_viewer/support/InstalledViewerTest.h"
#include "scene/packages/ContentPackageManager.h"

namespace velmora {
namespace {

// The fixture installs the scene services and then the viewer services.
class ViewerServicesInstallerTest : public testing::InstalledViewerTest {};

template <class Impl, class Contract>
void ExpectSingle(engine::Container& container) {
  auto resolved = container.Resolve<Contract>();
  EXPECT_NE(std::dynamic_pointer_cast<Impl>(resolved), nullptr) << engine::TypeName<Impl>();
  EXPECT_EQ(container.Resolve<Contract>(), resolved) << engine::TypeName<Impl>();
}

TEST_F(ViewerServicesInstallerTest, TheViewerServicesResolveAsSingleInstancesOfTheirImplementations) {
  ExpectSingle<SceneToolActions, ISceneToolActions>(container_);
  ExpectSingle<StructureFinder, IStructureFinder>(container_);
  ExpectSingle<RegionStepPanelPresenter, IRegionStepPanel>(container_);
  ExpectSingle<ContentPackageManager, IContentPackages>(container_);
}

// The installed services work on the same scene: the finder's selection is
// what the tools isolate, and the step panel follows the tools' reset.
TEST_F(ViewerServicesInstallerTest, TheInstalledServicesShareTheScene) {
  ASSERT_TRUE(Load("bone_head"));
  auto tools = container_.Resolve<ISceneToolActions>();
  auto panel = container_.Resolve<IRegionStepPanel>();
  std::vector<std::pair<bool, bool>> buttons;
  panel->ButtonStatesChanged().Add([&](bool stepB, bool stepA) { buttons.emplace_back(stepB, stepA); });
  ASSERT_TRUE(container_.Resolve<IStructureFinder>()->SelectByName("Mandible", false));
  tools->ToggleIsolation();
  EXPECT_TRUE(Scene().Visibility().History()->IsIsolated());
  tools->ResetTools();
  EXPECT_EQ(buttons, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

class IdlePackages : public IContentPackages {
 public:
  bool OnObjectSelected(const std::shared_ptr<engine::GameObject>&) override { return false; }
  void DownloadPackA() override {}
  void DownloadPackB() override {}
  void Refresh() override {}
  void Stop() override {}
  void RaiseFlags() override {}
  engine::Event<const PackageFlags&>& FlagsChanged() override { return flags; }
  engine::Event<>& DownloadFailed() override { return none; }
  engine::Event<>& PackageUnavailable() override { return none; }
  engine::Event<>& DownloadStarted() override { return none; }
  engine::Event<const PackageProgress&>& DownloadProgress() override { return progress; }
  engine::Event<>& DownloadFinished() override { return none; }
  engine::Event<const PackageFlags&> flags;
  engine::Event<> none;
  engine::Event<const PackageProgress&> progress;
};

TEST(ViewerServicesInstallerRootTest, AContentPackageServiceBoundBeforeIsKept) {
  engine::Container container;
  auto packages = std::make_shared<IdlePackages>();
  container.Bind<IContentPackages>().FromInstance(packages);
  ViewerServicesInstaller(container).InstallBindings();
  EXPECT_EQ(container.Resolve<IContentPackages>(), packages);
  EXPECT_TRUE(container.HasBinding<ISceneToolActions>());
}

}  // namespace
}  // namespace velmora
