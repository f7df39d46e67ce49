/*
 * Checks how a structure's record is turned into the id of the content that describes it, and how
 * that content is opened. The loader tries the name table first, then the type words, then the
 * group with a suffix, and gives no id when all fail. The return store uses the same loader to
 * open content and keeps the id to come back to. The last test runs the rules on the sample
 * model's own data.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/regions/ReturnTargetStore.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/structures/StructureRelationData.h"
#include "support/EngineTest.h"
#include "scene/support/Records.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::Record;

class InfoLoaderTest : public testing::EngineTest {
 protected:
  // The tables carry stray spaces, mixed case and a name listed twice, so each test also covers
  // the clean-up done on loading. "Heart" stands under two ids, and the first one counts.
  std::shared_ptr<StructureInfoLoader> Loader() {
    auto names = StructureInfoLoader::LoadContentNameTable(R"({"Contents": [
        {"ContentId": " organ_artery_vein_trunk ", "Names": ["heart", " Groups "]},
        {"ContentId": "organ_trunk", "Names": ["Heart", "organs"]},
        {"ContentId": "", "Names": ["Liver"]}, {"ContentId": "bone_head"}]})");
    auto known = StructureInfoLoader::LoadKnownContentIds(
        R"({"entries": [{"key": "Muscle_System", "items": []}, {"key": " none_system "}, {"key": ""}]})");
    return std::make_shared<StructureInfoLoader>(catalog_, navigation_, keys_, names, known);
  }

  std::shared_ptr<StructureCatalog> catalog_ = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{
      Record("Heart", "organ", "organ"), Record("Liver", "organ, digestive", "organ"),
      Record("Compartment", "wing, Group", "muscle"), Record("Deltoid.lt", "muscle", " muscle.LT "),
      Record("Xiphoid", "section", "None"), Record("Loose", "bone", "")});
  std::shared_ptr<testing::RecordingNavigation> navigation_ = std::make_shared<testing::RecordingNavigation>();
  // The first value is the content open at the start, which the store later reports as the place
  // to return to.
  std::shared_ptr<RegionKeyState> keys_ = std::make_shared<RegionKeyState>("bone_head", "head");
};

TEST_F(InfoLoaderTest, ContentComesFromTheNameKeyTheTypeWordOrTheGroup) {
  auto loader = Loader();
  // A missing id becomes "-", so every case can be compared as text.
  auto resolve = [&](const char* name) { return loader->ResolveContentId(catalog_->Find(name).get()).value_or("-"); };
  EXPECT_EQ(resolve("Heart"), "organ_artery_vein_trunk") << "the first id of a name, found ignoring case";
  // The type word "organ" matches the table's plural "organs", which belongs to organ_trunk.
  EXPECT_EQ(resolve("Liver"), "organ_trunk") << "an organ's type word";
  // "wing" is no known type and is passed over; "Group" then matches "Groups" under the first id.
  EXPECT_EQ(resolve("Compartment"), "organ_artery_vein_trunk") << "the first token that parses names the group types";
  // " muscle.LT " loses its spaces and side to give "muscle", and "muscle_system" is known because
  // "Muscle_System" is matched without regard to case.
  EXPECT_EQ(resolve("Deltoid.lt"), "muscle_system") << "the group without its side ending, with the suffix";
  EXPECT_EQ(resolve("Xiphoid"), "-") << "the group that never maps, though its id is known";
  EXPECT_EQ(resolve("Loose"), "-");
  EXPECT_FALSE(loader->ResolveContentId(nullptr));
  EXPECT_EQ(StructureInfoLoader::StripSideSuffix(" muscle \t.rt "), "muscle");
  EXPECT_TRUE(StructureInfoLoader::LoadContentNameTable("{ broken").empty());
  EXPECT_TRUE(StructureInfoLoader::LoadKnownContentIds("").empty());
}

TEST_F(InfoLoaderTest, OpeningAStructuresContentGoesThroughTheLoadingScreenAndRemembersTheReturn) {
  auto loader = Loader();
  ReturnTargetStore store(loader);
  auto deltoid = engine::GameObject::Create("Deltoid.lt");
  auto loose = engine::GameObject::Create("Loose");
  EXPECT_TRUE(store.CanOpenAsContent(*deltoid));
  EXPECT_FALSE(store.CanOpenAsContent(*loose));
  EXPECT_EQ(store.ReturnContentId(), "");

  // With no content to open, the task is complete at once and nothing is navigated to or
  // remembered.
  EXPECT_TRUE(store.OpenAsContentAsync(loose).IsCompletedSuccessfully());
  EXPECT_TRUE(navigation_->opened.empty());
  // The task need not be awaited: the navigation is already recorded when the call returns.
  store.OpenAsContentAsync(deltoid).Forget();
  ASSERT_EQ(navigation_->opened.size(), 1u);
  EXPECT_TRUE(navigation_->opened[0].IsLoadingScreen());
  const auto& arguments = navigation_->opened[0].arguments;
  ASSERT_EQ(arguments.size(), 7u);
  // The arguments are positional: the content id comes first, slots 2, 3, 4 and 6 hold true, and
  // slots 1 and 5 stay empty. The bool cast throws if a slot holds another type.
  EXPECT_EQ(std::any_cast<std::string>(arguments[0]), "muscle_system");
  for (int i : {2, 3, 4, 6}) EXPECT_TRUE(std::any_cast<bool>(arguments[static_cast<std::size_t>(i)])) << i;
  EXPECT_FALSE(arguments[1].has_value() || arguments[5].has_value());
  EXPECT_EQ(store.ReturnContentId(), "bone_head");
  store.ClearReturnContentId();
  EXPECT_EQ(store.ReturnContentId(), "");

  // A structure component's record comes before the catalogue's.
  auto other = engine::GameObject::Create("Heart");
  // The object's name alone would lead to the heart's content, but the attached record is the one
  // for "Loose", which has none.
  other->AddComponent<StructureInfoComponent>(catalog_->Find("Loose"));
  EXPECT_FALSE(loader->CanOpenContent(*other));
}

TEST_F(InfoLoaderTest, TheSampleModelsStructuresOpenTheirContent) {
  auto data = StructureRelationData::FromTexts(engine::Resources::LoadText(StructureRelationData::kStructuresPath)->Text(),
                                               "", "", StructureNameTables::FromDocuments("", ""), nullptr);
  // Built without the fixture's tables, so the loader uses its own. That is why "Liver" gives
  // organ_system here and organ_trunk above.
  StructureInfoLoader loader(data, navigation_, keys_);
  auto resolve = [&](const char* name) { return loader.ResolveContentId(data->Find(name).get()).value_or("-"); };
  EXPECT_EQ(resolve("Heart"), "organ_artery_vein_trunk");
  EXPECT_EQ(resolve("Liver"), "organ_system");
  EXPECT_EQ(resolve("Deltoid.rt"), "muscle_system");
  EXPECT_EQ(resolve("Pubic symphysis"), "cartilage_system");
  EXPECT_EQ(resolve("Xiphoid process"), "-");
}

}  // namespace
}  // namespace velmora
