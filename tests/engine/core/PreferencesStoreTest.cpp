/*
 * Checks that preferences keep their types and values across a save and a reload, and what happens
 * when the file is damaged, holds unusable entries or cannot be written. The usual pattern is to
 * write a file, by a store or by hand, open a store on it, and then look at the answers, the
 * errors on the console and the bytes on disk. A damaged file is dropped as a whole, while a
 * single bad entry costs only itself.
 */
#include "engine/core/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

using engine::PreferencesStore;

class PreferencesStoreTest : public ::testing::Test {
 protected:
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir{"velmora-prefs"};
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path file = dir / "preferences.json";
};

TEST_F(PreferencesStoreTest, ValuesSurviveASaveAndReload) {
  {
    // The inner scope ends this store before the reload, so the values below can come only from
    // the file.
    PreferencesStore store(file);
    store.SetInt("count", 42);
    store.SetFloat("speed", 0.35f);
    store.SetString("name", "Вера \"quoted\"");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("count"), 42);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("speed"), 0.35f);
  EXPECT_EQ(reloaded.GetString("name"), "Вера \"quoted\"");
  EXPECT_FALSE(reloaded.HasKey("gone"));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits; 0600 lets the owner alone read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PreferencesStoreTest, AKeyReadAsAnotherTypeGivesTheDefault) {
  PreferencesStore store(file);
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
  // Types are not converted into each other: the stored int 3 gives 1.5 here, not 3.0.
  EXPECT_FLOAT_EQ(store.GetFloat("k", 1.5f), 1.5f);
  store.SetString("k", "text");  // a new type replaces the old value
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "text");
}

TEST_F(PreferencesStoreTest, ACorruptFileIsLoggedReadAsEmptyAndKeptAsideOnSave) {
  // Damaged in the first entry, and after two good entries: no half-read
  // file, whatever came before the damage.
  const std::string damaged[] = {
      "{\"entries\": {\"a\": {\"type\":",
      "{\"version\":1,\"entries\":{\"good\":{\"type\":\"int\",\"value\":4},"
      "\"also\":{\"type\":\"string\",\"value\":\"kept\"},\"bad\":{\"type\":\"int\",\"val",
  };
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    // Removes the copy set aside in the previous pass, so the check below sees the one made in
    // this pass.
    std::filesystem::remove(dir / "preferences.json.corrupt");
    console.Clear();
    ASSERT_TRUE(engine::files::WriteAtomically(file, text));
    PreferencesStore store(file);
    EXPECT_TRUE(store.LoadFailed());
    EXPECT_EQ(store.Count(), 0u);
    // In the second text this entry was complete before the damage, yet it is dropped with the
    // rest.
    EXPECT_FALSE(store.HasKey("good"));
    ASSERT_EQ(console.Errors().size(), 1u);
    // Not overwritten until the next save, and then kept aside.
    EXPECT_EQ(*engine::files::ReadAllText(file), text);
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(*engine::files::ReadAllText(dir / "preferences.json.corrupt"), text);
    EXPECT_EQ(PreferencesStore(file).GetInt("fresh"), 1);
  }
}

TEST_F(PreferencesStoreTest, AnEntryNestedTooDeepMakesTheFileDamagedNotACrash) {
  // The value of b is 100000 nested arrays: well-formed JSON, but deep enough to exhaust the stack
  // of a recursive parser. The good entry a before it is dropped too.
  const std::string deep = R"({"entries": {"a": {"type": "int", "value": 1}, "b": {"type": "int", "value": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}}}";
  ASSERT_TRUE(engine::files::WriteAtomically(file, deep));
  PreferencesStore store(file);
  EXPECT_TRUE(store.LoadFailed());
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(console.Contains("nested deeper than"));
  EXPECT_EQ(engine::files::ReadAllText(file)->size(), deep.size()) << "kept until the next save";
}

TEST_F(PreferencesStoreTest, EntriesOutOfTheirTypesRangeReadAsTheDefaultAndAreKept) {
  // The values probe both sides of each limit: 2147483647 fits an int and 2147483648 does not;
  // 3.4028235e38 reads as the largest float while 3.41e38 lies beyond it.
  ASSERT_TRUE(engine::files::WriteAtomically(file, R"({"version": 1, "entries": {
    "big": {"type": "int", "value": 1e20},
    "over": {"type": "int", "value": 2147483648},
    "max": {"type": "int", "value": 2147483647},
    "min": {"type": "int", "value": -2147483648},
    "half": {"type": "int", "value": 2.5},
    "huge": {"type": "float", "value": 1e300},
    "none": {"type": "float", "value": null},
    "fine": {"type": "float", "value": 0.25},
    "largest": {"type": "float", "value": 3.4028235e38},
    "past": {"type": "float", "value": 3.41e38},
    "text": {"type": "string", "value": 7}}})"));
  PreferencesStore store(file);
  EXPECT_FALSE(store.LoadFailed());
  EXPECT_EQ(store.GetInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
  // wider type.
  EXPECT_EQ(store.GetInt("min"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(store.GetFloat("fine"), 0.25f);
  for (const char* key : {"big", "over", "half"}) EXPECT_EQ(store.GetInt(key, -5), -5) << key;
  EXPECT_EQ(store.GetFloat("largest"), std::numeric_limits<float>::max());
  for (const char* key : {"huge", "none", "past"}) EXPECT_EQ(store.GetFloat(key, -5.0f), -5.0f) << key;
  EXPECT_EQ(store.GetString("text", "d"), "d");
  // One error for each unreadable entry: big, over, half, huge, none, past and text.
  EXPECT_EQ(console.Errors().size(), 7u);
  EXPECT_TRUE(console.Contains("'big'"));
  // Unreadable entries go back to the file as they were, unless replaced.
  store.SetInt("half", 3);
  ASSERT_TRUE(store.Save());
  auto saved = nlohmann::json::parse(*engine::files::ReadAllText(file))["entries"];
  // The raw JSON is checked, since the store itself would answer with a default for these entries.
  EXPECT_EQ(saved["big"]["value"], 1e20);
  EXPECT_EQ(saved["none"]["value"], nullptr);
  EXPECT_EQ(saved["half"]["value"], 3);
  EXPECT_EQ(PreferencesStore(file).GetInt("max"), 2147483647);
}

TEST_F(PreferencesStoreTest, TextThatIsNotUtf8IsSavedReplacedAndEveryOtherEntryIsWritten) {
  {
    PreferencesStore store(file);
    store.SetString("a-before", "kept");
    // The bytes 0xff and the lone 0xc3 become one U+FFFD each, and the cut-off pair 0xe2 0x82
    // becomes a single one, which makes three.
    store.SetString("broken", std::string("ab\xff\xc3(cd\xe2\x82", 9));
    // A bad key is refused instead of repaired, so only three of the four entries reach the file.
    store.SetString(std::string("key\xfe", 4), "refused");
    store.SetInt("z-after", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(console.Errors().size(), 2u);
    EXPECT_EQ(store.GetString("broken"), "ab\uFFFD\uFFFD(cd\uFFFD") << "memory holds what the file holds";
    console.Clear();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(console.Errors().size(), 1u) << "the replaced text is reported once";
  }
  PreferencesStore reloaded(file);
  EXPECT_FALSE(reloaded.LoadFailed());
  EXPECT_EQ(reloaded.GetString("a-before"), "kept");
  EXPECT_EQ(reloaded.GetString("broken"), "ab\uFFFD\uFFFD(cd\uFFFD");
  EXPECT_EQ(reloaded.GetInt("z-after"), 7);
  EXPECT_EQ(reloaded.Count(), 3u);
}

TEST_F(PreferencesStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldValues) {
  {
    PreferencesStore store(file);
    store.SetString("kept", "old");
    ASSERT_TRUE(store.Save());
  }
  // A crash mid-save leaves a partial temporary file behind.
  const auto leftover = std::filesystem::path(file.string() + ".Xq3k9Z.tmp");
  std::ofstream(leftover) << "{\"version\":1,\"entries\":{\"kept\":{\"ty";
  PreferencesStore store(file);
  // The store reads only its own file name, so the leftover does not count as damage.
  EXPECT_FALSE(store.LoadFailed());
  EXPECT_EQ(store.GetString("kept"), "old");
  store.SetString("kept", "new");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferencesStore(file).GetString("kept"), "new");
}

TEST_F(PreferencesStoreTest, ASaveThatCannotWriteReportsFailureAndKeepsMemory) {
  // A regular file where the folder should be: no user can write below it.
  auto notAFolder = dir / "plain-file";
  std::ofstream(notAFolder) << "x";
  PreferencesStore store(notAFolder / "preferences.json");
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(console.Errors().size(), 1u);
}

}  // namespace
