/*
 * Checks how a ProgressStore keeps completed ids, progress fractions, resumable states and the
 * last opened id in PlayerPrefs. Tests write through the store or put raw values under its keys,
 * then read them back from the same store or from one built after Restart. The completed list
 * takes precedence over stored progress, and ids are matched without regard to case. The schema
 * number must be in place before a store is built, because an older one costs the completed list.
 */
#include "engine/core/PreferencesStore.h"
#include "learning/ProgressStore.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using engine::PlayerPrefs;
using testing::LearningTest;

class ProgressStoreTest : public LearningTest {
 protected:
  // The store a new start of the application builds.
  std::unique_ptr<ProgressStore> Restart() {
    // Saved before the engine restarts, so the new store also finds the raw values a test has set
    // directly.
    PlayerPrefs::Save();
    RestartEngine();
    return std::make_unique<ProgressStore>();
  }
};

TEST_F(ProgressStoreTest, CompletedEntriesStayCompleteAcrossARestart) {
  ProgressStore store;
  store.SetProgress("bone-1", 0.4f);
  store.MarkCompleted("bone-1");
  store.MarkCompleted(" organ-2 ");
  // A lower value after completion changes nothing: the entry still reads 1.0.
  store.SetProgress("bone-1", 0.2f);
  EXPECT_EQ(store.GetProgress("BONE-1"), 1.0f);

  store.MarkCompleted("skin,1");

  auto restarted = Restart();
  // Three ids, because the entry marked as "bone-1" is one entry however its case is written.
  EXPECT_EQ(restarted->CompletedIds().size(), 3u);
  EXPECT_TRUE(restarted->CompletedIds().contains("Bone-1"));
  // An id comes back as it was marked: its blanks kept, a comma not splitting it.
  EXPECT_TRUE(restarted->CompletedIds().contains(" organ-2 "));
  EXPECT_TRUE(restarted->CompletedIds().contains("skin,1"));
  EXPECT_EQ(restarted->GetProgress("skin,1"), 1.0f);
  // Completion wins over a deleted progress key.
  PlayerPrefs::DeleteKey(ProgressStore::EntryKey(ProgressStore::kProgressPrefix, "bone-1"));
  // The stored fraction is gone, so the 1.0 can come from the completed list alone.
  EXPECT_EQ(restarted->GetProgress("bone-1"), 1.0f);
}

TEST_F(ProgressStoreTest, ListsWrittenBeforeAreReadAndAnUnreadableListIsIgnored) {
  PlayerPrefs::SetInt(ProgressStore::kSchemaKey, ProgressStore::kSchemaVersion);
  // The older form is separated by commas: blanks around an id are trimmed and the trailing comma
  // adds no empty id, which leaves two. The current schema number above keeps this list from being
  // dropped as outdated.
  PlayerPrefs::SetString(ProgressStore::kCompletedKey, " bone-1 , organ-2,");
  auto store = Restart();
  EXPECT_EQ(store->CompletedIds().size(), 2u);
  EXPECT_TRUE(store->CompletedIds().contains("organ-2"));

  // A damaged list: kept aside before the next completion writes a new one.
  const std::string damaged = "[\"bone-1\", 3";
  // The array is never closed. Nothing is salvaged from it, not even the intact "bone-1": the list
  // opens empty.
  PlayerPrefs::SetString(ProgressStore::kCompletedKey, damaged);
  auto reopened = Restart();
  EXPECT_TRUE(reopened->CompletedIds().empty());
  reopened->MarkCompleted("skin-3");
  EXPECT_EQ(PlayerPrefs::GetString(ProgressStore::kCompletedKey), "[\"skin-3\"]");
  EXPECT_EQ(PlayerPrefs::GetString(ProgressStore::kUnreadableCompletedKey), damaged) << "nothing stored is lost";
  auto later = Restart();
  EXPECT_EQ(later->CompletedIds().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetString(ProgressStore::kUnreadableCompletedKey), damaged) << "also on disk";
}

TEST_F(ProgressStoreTest, MarkingTwiceWritesTheListOnce) {
  ProgressStore store;
  store.MarkCompleted("bone-1");
  // A marker in place of the list: had the second mark, equal but for case, written again, the
  // marker would be overwritten.
  PlayerPrefs::SetString(ProgressStore::kCompletedKey, "changed elsewhere");
  store.MarkCompleted("BONE-1");
  EXPECT_EQ(PlayerPrefs::GetString(ProgressStore::kCompletedKey), "changed elsewhere");
}

TEST_F(ProgressStoreTest, OlderSchemasLoseOnlyTheirCompletedList) {
  struct Case {
    std::optional<int> schema;
    bool keepsCompleted;
  };
  // No schema number and 1 lose the list, 2 and 3 keep it. Preferences are wiped for each case so
  // that none inherits the previous one's number or list.
  for (const auto& c : std::vector<Case>{{std::nullopt, false}, {1, false}, {2, true}, {3, true}}) {
    PlayerPrefs::DeleteAll();
    if (c.schema) PlayerPrefs::SetInt(ProgressStore::kSchemaKey, *c.schema);
    PlayerPrefs::SetString(ProgressStore::kCompletedKey, "bone-1,organ-2");
    PlayerPrefs::SetFloat(ProgressStore::EntryKey(ProgressStore::kProgressPrefix, "skin-1"), 0.5f);
    auto store = Restart();
    EXPECT_EQ(store->CompletedIds().size(), c.keepsCompleted ? 2u : 0u) << c.schema.value_or(-1);
    EXPECT_EQ(store->GetProgress("skin-1"), 0.5f);
    // At least, not equal: a number higher than the store's own also passes.
    EXPECT_GE(PlayerPrefs::GetInt(ProgressStore::kSchemaKey), ProgressStore::kSchemaVersion);
  }
}

TEST_F(ProgressStoreTest, ProgressIsClampedAndSharedByIdsDifferingInCaseOrBlanks) {
  ProgressStore store;
  store.SetProgress(" Skin-1 ", 1.7f);
  EXPECT_EQ(store.GetProgress("skin-1"), 1.0f);
  store.SetProgress("skin-1", -2.0f);
  EXPECT_EQ(store.GetProgress("SKIN-1"), 0.0f);
  // Written past SetProgress, so the 1.0 read next shows that reading clamps too, not just
  // writing.
  PlayerPrefs::SetFloat(ProgressStore::EntryKey(ProgressStore::kProgressPrefix, "bone-2"), 3.0f);
  EXPECT_EQ(store.GetProgress("bone-2"), 1.0f);
  EXPECT_EQ(store.GetProgress("  "), 0.0f);
  // Blank ids are ignored when written, for progress and completion alike, and read as 0.
  store.SetProgress("  ", 0.5f);
  store.MarkCompleted("");
  EXPECT_TRUE(store.CompletedIds().empty());
}

TEST_F(ProgressStoreTest, StatesResumeAndCountOnlyInTheDefaultStatus) {
  ProgressStore store;
  // A blank status is stored as the default one, and only then does the state's 0.3 count as
  // progress.
  store.SetState("bone-3", ProgressState{"  ", 0.3f});
  auto state = store.TryGetState(" BONE-3");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Status, ProgressState::kDefaultStatus);
  EXPECT_FLOAT_EQ(store.GetProgress("bone-3"), 0.3f);

  store.SetState("bone-3", ProgressState{" paused ", 0.6f});
  ASSERT_TRUE(store.TryGetState("bone-3"));
  EXPECT_EQ(store.TryGetState("bone-3")->Status, "paused");
  // The status is trimmed to "paused", which is not the default, so its 0.6 is kept for resuming
  // but not counted.
  EXPECT_EQ(store.GetProgress("bone-3"), 0.0f);

  const auto key = ProgressStore::EntryKey(ProgressStore::kStatePrefix, "bone-3");
  PlayerPrefs::SetString(key, R"({"Status": "playing", "Progress": 1.7})");
  EXPECT_EQ(store.TryGetState("bone-3")->Progress, 1.0f);
  // Corrupt states read as none and stay stored.
  for (const auto* corrupt : {"{not json", R"({"Progress": "NaN"})", R"({"Progress": 1e999})"}) {
    // Broken JSON, text where a number belongs, and a number beyond the range of a double. Each
    // must read as no state without deleting what is stored.
    PlayerPrefs::SetString(key, corrupt);
    EXPECT_FALSE(store.TryGetState("bone-3")) << corrupt;
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
  }
  store.SetProgress("bone-3", 0.4f);
  store.MarkCompleted("x");
  store.ClearState("bone-3");
  EXPECT_FALSE(store.TryGetState("bone-3"));
  // Progress set by itself is kept apart from the state and survives clearing it.
  EXPECT_FLOAT_EQ(store.GetProgress("bone-3"), 0.4f);
}

TEST_F(ProgressStoreTest, LastOpenedIsTrimmed) {
  ProgressStore store;
  EXPECT_EQ(store.GetLastOpened(), "");
  store.SetLastOpened("  organ-2 ");
  // A blank id does not overwrite the last one, so "organ-2" is still there after the restart.
  store.SetLastOpened(" ");
  EXPECT_EQ(Restart()->GetLastOpened(), "organ-2");
}

}  // namespace
}  // namespace velmora::learning
