#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/PreferencesStore.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/VisualTreeAsset.h"
#include "home/HomeFilterChips.h"
#include "main_viewer/support/InstalledViewerTest.h"
#include "scene/regions/ContentIds.h"

namespace velmora {
namespace {

using Names = HomeFilterChips::Names;
using Keys = HomeFilterChips::Keys;

// The home screen's chips over its real layout, and the installed scene
// loader over the generated model: whatever the user picks, "Open the 3D
// model" loads a scene that shows the chosen modules.
class ChipCombinationsTest : public testing::InstalledViewerTest {
 protected:
  ChipCombinationsTest() : chips_(HomeTexts(container_.Resolve<ILocalizationService>()), nullptr) {
    auto layout = engine::ui::VisualTreeAsset::LoadResource("ui/HomeScreenView");
    root_ = layout ? layout->Instantiate() : nullptr;
    if (root_) chips_.Attach(root_.get());
    std::ifstream in(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    const auto manifest = nlohmann::json::parse(in);
    for (const auto& s : manifest["structures"]) {
      std::string part = s["part"];
      packageOf_[s["name"].get<std::string>()] = part.substr(0, part.find('_'));
    }
  }
  // The key set the start button would open for the chips, as stored after the tour.
  std::string KeySet(const std::vector<std::string_view>& regions, const std::vector<std::string>& modules) {
    std::vector<std::string> names(regions.begin(), regions.end());
    engine::PlayerPrefs::SetInt(Keys::TourDone, 1);
    engine::PlayerPrefs::SetString(Keys::Categories, engine::text::Join(names, ","));
    engine::PlayerPrefs::SetString(Keys::Primary, names.empty() ? std::string() : names.back());
    engine::PlayerPrefs::SetString(Keys::Modules, engine::text::Join(modules, ","));
    chips_.LoadFilterChips();
    return chips_.BuildStartKeySet();
  }
  // The packages of the loaded structures (empty when nothing loaded).
  std::set<std::string> LoadedPackages(const std::string& keySet) {
    std::set<std::string> packages;
    if (!Load(keySet)) return packages;
    for (const auto& object : container_.Resolve<ISceneObjectRegistry>()->AllStructures()) {
      if (!engine::IsAlive(object)) continue;
      // The structures, not the parts that hold them.
      if (auto known = packageOf_.find(object->GetName()); known != packageOf_.end()) packages.insert(known->second);
    }
    return packages;
  }

  HomeFilterChips chips_;
  std::shared_ptr<engine::ui::TemplateContainer> root_;
  std::map<std::string, std::string> packageOf_;
};

TEST_F(ChipCombinationsTest, EveryChipCombinationOpensAModelOfTheChosenModules) {
  ASSERT_TRUE(root_);
  ASSERT_EQ(chips_.ModuleButtons().size(), HomeFilterChips::ModuleChips().size());
  const std::vector<std::vector<std::string_view>> regions = {
      {},
      {Names::Head},
      {Names::ArmLeft},
      {Names::ArmRight},
      {Names::Trunk},
      {Names::LegLeft},
      {Names::LegRight},
      {Names::ArmLeft, Names::ArmRight},
      {Names::LegLeft, Names::LegRight},
      {Names::Head, Names::ArmLeft, Names::ArmRight, Names::Trunk, Names::LegLeft, Names::LegRight},
  };
  // Each module chip alone (a union of chips loads the union of what each loads).
  int combinations = 0;
  for (const auto& chip : HomeFilterChips::ModuleChips()) {
    for (const auto& selection : regions) {
      const std::string keySet = KeySet(selection, {std::string(chip.name)});
      const auto wanted = ContentIds::GetContentTypes(keySet);
      const auto packages = LoadedPackages(keySet);
      EXPECT_FALSE(packages.empty()) << chip.name << ": '" << keySet << "' opens an empty scene";
      for (const auto& package : packages) {
        EXPECT_TRUE(wanted.count(package)) << chip.name << ": '" << keySet << "' shows " << package;
      }
      ++combinations;
    }
  }
  EXPECT_EQ(combinations, 110);
  // The 3D model tab opens the stored selection, by default the built one.
  engine::PlayerPrefs::DeleteKey(ContentSelectionPrefs::kSelectionKey);
  EXPECT_FALSE(LoadedPackages(ContentSelectionPrefs::GetContentSelection()).empty());
  EXPECT_FALSE(LoadedPackages(std::string(ContentSelectionPrefs::kDefaultContentId)).empty());
}

}  // namespace
}  // namespace velmora
