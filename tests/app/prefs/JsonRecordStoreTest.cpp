#include "app/prefs/JsonRecordStore.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"

namespace velmora {

struct SavedView {
  std::string ContentId;
  std::vector<std::string> HiddenIds;
  int Count = 0;
};
VELMORA_JSON_RECORD(SavedView, ContentId, HiddenIds, Count)

namespace {

class JsonRecordStoreTest : public testing::EngineTest {
 protected:
  JsonRecordStore store{std::make_shared<ConsoleLogService>()};
};

TEST_F(JsonRecordStoreTest, RecordsRoundTripByNameAcrossARestart) {
  store.Save("arm_full", SavedView{"bone_arm", {"humerus_lt", "ulna_lt"}, 2});
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(JsonRecordStore::KeyFor("arm_full")));
  RestartEngine();
  JsonRecordStore fresh(std::make_shared<ConsoleLogService>());
  auto loaded = fresh.Load<SavedView>("arm_full");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->ContentId, "bone_arm");
  EXPECT_EQ(loaded->HiddenIds, (std::vector<std::string>{"humerus_lt", "ulna_lt"}));
  EXPECT_EQ(loaded->Count, 2);
  EXPECT_FALSE(fresh.Load<SavedView>("leg_full").has_value());

  fresh.Delete("arm_full");
  RestartEngine();
  EXPECT_FALSE(JsonRecordStore(std::make_shared<ConsoleLogService>()).Load<SavedView>("arm_full").has_value());
}

TEST_F(JsonRecordStoreTest, AnUnreadableRecordIsLoggedReadAsNoneAndKept) {
  const char* stored[] = {"{\"ContentId\": ", "{\"HiddenIds\": {\"a\": 1}}"};
  for (const char* text : stored) {
    engine::PlayerPrefs::SetString(JsonRecordStore::KeyFor("broken"), text);
    Console().Clear();
    EXPECT_FALSE(store.Load<SavedView>("broken").has_value()) << text;
    EXPECT_EQ(Console().Errors().size(), 1u) << text;
    EXPECT_EQ(engine::PlayerPrefs::GetString(JsonRecordStore::KeyFor("broken")), text);
  }
}

TEST_F(JsonRecordStoreTest, ThePendingRecordIsTakenOnce) {
  EXPECT_FALSE(store.TakePendingRecord<SavedView>().has_value());
  store.SetPendingRecord(SavedView{"first", {}, 1});
  store.SetPendingRecord(SavedView{"second", {"x"}, 2});
  auto taken = store.TakePendingRecord<SavedView>();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->ContentId, "second");
  EXPECT_EQ(taken->HiddenIds, (std::vector<std::string>{"x"}));
  EXPECT_FALSE(store.TakePendingRecord<SavedView>().has_value());
}

}  // namespace
}  // namespace velmora
