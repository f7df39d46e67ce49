/*
 * Checks how long part templates stay loaded, by comparing the content system's count of loaded
 * assets before and after. The fixture loads one model; the tests then request parts by name, wait
 * for the task and let the parts go again.
 */
#include <gtest/gtest.h>

#include "engine/scene/content/ContentSystem.h"
#include "learning/ContentPartSourceResolver.h"
#include "learning/IStructurePartLoader.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;

// The part templates of the sample model's content, as the lessons load them.
class ContentPartSourceResolverTest : public LessonPlaybackTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Load("bone_head")); }

  // Waits for the task and hands out its result. A failed task, a timeout and a name that is no
  // part all give an empty optional, so callers check it before use.
  std::optional<PartSource> Resolve(ContentPartSourceResolver& resolver, const std::string& name) {
    auto task = resolver.ResolveAsync(name, {});
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }, 10));
    return task.IsCompletedSuccessfully() ? task.Result() : std::nullopt;
  }
};

TEST_F(ContentPartSourceResolverTest, TemplatesAreHeldUntilLetGoAndThenUnloaded) {
  auto resolver = std::make_shared<ContentPartSourceResolver>(container_.Resolve<ISceneObjectRegistry>());
  // Taken once the fixture's model is loaded, so the differences below come from the templates
  // alone.
  const auto before = engine::ContentSystem::LoadedAssetCount();
  auto trunk = Resolve(*resolver, "bone_trunk");
  auto neck = Resolve(*resolver, "bone_neck");
  ASSERT_TRUE(trunk && neck);
  EXPECT_EQ(trunk->Kind, PartSource::kLoaded);
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), before + 2);
  // Names match ignoring case, so this finds the held template and loads nothing.
  auto again = Resolve(*resolver, "BONE_TRUNK");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Kind, PartSource::kCached);
  EXPECT_EQ(again->Value, trunk->Value);
  EXPECT_FALSE(Resolve(*resolver, "no_such_part")) << "not listed: no part";
  EXPECT_EQ(Resolve(*resolver, "Cranium")->Kind, PartSource::kInScene) << "a structure of the loaded model";

  // The list names what to keep, again ignoring case: the neck stays, the trunk goes, and the
  // count falls from two above the start to one.
  resolver->ReleaseExcept({"Bone_Neck"});
  Frames(1);
  EXPECT_EQ(resolver->HeldCount(), 1u);
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), before + 1);
  EXPECT_FALSE(engine::IsAlive(trunk->Value)) << "the content system unloaded it";
  EXPECT_TRUE(engine::IsAlive(neck->Value));
  // The released trunk is no longer cached and has to be loaded afresh.
  auto reloaded = Resolve(*resolver, "bone_trunk");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->Kind, PartSource::kLoaded);
  resolver->ReleaseExcept({});
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), before);
}

TEST_F(ContentPartSourceResolverTest, ALessonThatStopsLeavesNoTemplateLoaded) {
  const auto before = engine::ContentSystem::LoadedAssetCount();
  auto parts = container_.Resolve<IStructurePartLoader>();
  // The fixture loaded just bone_head, so this part has to come from the content system.
  auto ensure = parts->EnsurePartLoadedAsync("bone_trunk", {});
  ASSERT_TRUE(Until([&] { return ensure.IsCompleted(); }, 10));
  EXPECT_GT(engine::ContentSystem::LoadedAssetCount(), before);
  // What the timeline does when a lesson stops or starts.
  parts->UnloadPartsExcept({});
  Frames(1);
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), before);
}

}  // namespace
}  // namespace velmora::learning
