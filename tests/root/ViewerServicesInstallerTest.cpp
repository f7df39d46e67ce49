#include "root/ViewerServicesInstaller.h"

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

}  // namespace
}  // namespace velmora
