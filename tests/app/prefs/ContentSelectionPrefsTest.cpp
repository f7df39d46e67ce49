#include "app/prefs/ContentSelectionPrefs.h"

#include <gtest/gtest.h>

#include "app/prefs/StoriesSeenPrefs.h"
#include "app/structure/ModuleOrder.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class ContentSelectionPrefsTest : public testing::EngineTest {};

TEST_F(ContentSelectionPrefsTest, TheSavedSelectionElseTheBuiltDefault) {
  EXPECT_EQ(ContentSelectionPrefs::BuildDefaultContentSelection(), "bone_ligament_full");
  EXPECT_EQ(ContentSelectionPrefs::GetContentSelection(), "bone_ligament_full");
  ContentSelectionPrefs::SaveContentSelection("bone_muscle_arm_lt+bone_head");
  RestartEngine();
  EXPECT_EQ(ContentSelectionPrefs::GetContentSelection(), "bone_muscle_arm_lt+bone_head");
  ContentSelectionPrefs::SaveContentSelection("   ");
  EXPECT_EQ(ContentSelectionPrefs::GetContentSelection(), "bone_ligament_full");
}

TEST_F(ContentSelectionPrefsTest, ModuleOrderIsTheCanonicalTypeOrder) {
  ASSERT_EQ(ModuleOrder::Ids().size(), 14u);
  EXPECT_EQ(ModuleOrder::Ids().front(), "bone");
  EXPECT_EQ(ModuleOrder::PositionOf("bone"), 0);
  EXPECT_EQ(ModuleOrder::PositionOf("lymph"), 13);
  EXPECT_EQ(ModuleOrder::PositionOf("Bone"), ModuleOrder::kNotListed);
  EXPECT_EQ(ModuleOrder::PositionOf("tooth"), ModuleOrder::kNotListed);
}

TEST_F(ContentSelectionPrefsTest, TheStoriesSeenVersionIsStoredAsInvariantText) {
  EXPECT_FALSE(StoriesSeenPrefs::LoadStoriesSeenVersion().has_value());
  StoriesSeenPrefs::SaveStoriesSeenVersion(2.15);
  RestartEngine();
  EXPECT_EQ(engine::PlayerPrefs::GetString(StoriesSeenPrefs::kVersionKey), "2.15");
  EXPECT_EQ(StoriesSeenPrefs::LoadStoriesSeenVersion(), 2.15);
}

}  // namespace
}  // namespace velmora
