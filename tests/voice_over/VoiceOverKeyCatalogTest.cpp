/*
 * Checks how the voice-over key catalogue turns structure texts into items for one language. Most
 * tests write a small content catalogue listing the narration clips, pass in structures and
 * backend records, and compare the resulting keys, order and record fields. Another group runs the
 * same build on the application's built-in resources, and the last test covers cancellation. Clips
 * must be listed before the build, since a text without one gives no item.
 */
#include <gtest/gtest.h>

#include "engine/core/CancellationToken.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/scene/ContentTestSupport.h"
#include <set>

#include "engine/core/Resources.h"
#include "scene/names/StructureNameTables.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/structures/StructureRelationData.h"
#include "support/EngineTest.h"
#include "voice_over/VoiceOverKeyCatalog.h"

namespace velmora::testing {
namespace {

// Text pairs hold Russian first and English second, as in {"Бэ", "Bee"}. Leaving out info gives
// two empty descriptions.
StructureRecord Structure(std::string id, std::string name, LocalizedTextPair names, LocalizedTextPair info = {}) {
  StructureRecord record;
  record.Id = std::move(id);
  record.Name = std::move(name);
  record.Type = "bone, skeleton";
  record.Regions = "upperlimb";
  record.Names = std::move(names);
  record.Descriptions = std::move(info);
  return record;
}

VoiceOverRecord Record(std::string key, std::string status) {
  VoiceOverRecord record;
  record.Key = std::move(key);
  record.Status = std::move(status);
  return record;
}

// The structures' narration clips, as the content catalogue lists them.
class VoiceOverKeyCatalogTest : public ContentTest {
 protected:
  // Writes a content catalogue with one audio entry per address. The entries share a single file,
  // because these tests depend on which addresses are listed and not on the sound. Addresses go
  // into the JSON unescaped, so they must not contain quotes or backslashes.
  void ListClips(const std::vector<std::string>& addresses) {
    std::string entries;
    for (const auto& address : addresses) {
      if (!entries.empty()) entries += ",";
      entries += R"({"Address":")" + address + R"(","Type":"audio","InternalId":"narration/a.wav"})";
    }
    WriteCatalog(R"({"Version":"1","Entries":[)" + entries + "]}");
  }

  // The key catalogue is a local, so the task is awaited before it goes out of scope. A failed
  // build throws from Result here.
  std::vector<VoiceOverItem> Build(std::vector<StructureRecord> structures, std::string language,
                                   std::vector<VoiceOverRecord> records = {}, engine::CancellationToken token = {}) {
    VoiceOverKeyCatalog catalog(std::make_shared<StructureCatalog>(std::move(structures)),
                                std::make_shared<KeyAddressResolver>());
    auto task = catalog.BuildItemsAsync(std::move(language), std::move(records), token);
    Await(task);
    return task.Result();
  }

  // Keeps the items' order, so comparing the keys also checks the sorting.
  static std::vector<std::string> Keys(const std::vector<VoiceOverItem>& items) {
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.Key);
    return keys;
  }
};

TEST_F(VoiceOverKeyCatalogTest, OnlyTextsWithAClipBecomeItemsSortedByStatusTitleAndKind) {
  ListClips({"bone_b__name__en", "bone_b__info__en", "bone_a__info__en", "bone_c__name__en", "bone_c__name__ru"});
  // The Russian clip of bone_c is ignored in an English build, and its info text has no clip, so
  // bone_c gives one item. The three Missing items come before the Approved one; among them " /
  // info" sorts ahead of the "Bee" titles, and for the same structure info precedes name.
  auto items = Build({Structure("bone_b", "B", {"Бэ", "Bee"}, {"", "About b"}),
                      Structure("bone_a", "A", {"А", ""}, {"", "About a"}),
                      Structure("bone_c", "C", {"Це", "Cee"}, {"", "About c"})},
                     "en", {Record("bone_c__name__en", "Approved"), Record("bone_b__info__en", ""), Record("BONE_B__NAME__EN", "Pending")});
  // bone_a has no English name: its info item's title starts with the separator.
  EXPECT_EQ(Keys(items), (std::vector<std::string>{"bone_a__info__en", "bone_b__info__en", "bone_b__name__en",
                                                   "bone_c__name__en"}));
  EXPECT_EQ(items[0].Title, " / info");
  EXPECT_EQ(items[1].Title, "Bee / info");
  EXPECT_EQ(items[1].Status, "Missing");  // a blank record status keeps Missing
  EXPECT_EQ(items[2].Status, "Missing");  // record keys match case-sensitively
  EXPECT_EQ(items[3].Status, "Approved");
  EXPECT_EQ(items[2].SourceText, "Bee");
  EXPECT_EQ(items[2].Tags, "bone, skeleton");
  EXPECT_EQ(items[2].Groups, "upperlimb");
}

TEST_F(VoiceOverKeyCatalogTest, TheFirstRecordOfAKeyDecides) {
  ListClips({"bone_a__name__ru"});
  // Filled by position: key, status, spoken text and audio address come first and the extra text
  // last. Reordering the fields of VoiceOverRecord would silently shift these values.
  VoiceOverRecord first{"bone_a__name__ru", "Rejected", "said", "/api/tts/audio/1.mp3", "ru", "m", "x"};
  VoiceOverRecord second{"bone_a__name__ru", "Approved", "other", "/api/tts/audio/2.mp3", "", "", ""};
  auto items = Build({Structure("bone_a", "A", {"Кость", "Bone"})}, "ru", {first, second});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Status, "Rejected");
  EXPECT_EQ(items[0].AudioAddress, "/api/tts/audio/1.mp3");
  EXPECT_EQ(items[0].SpokenText, "said");
  EXPECT_EQ(items[0].Extra, "x");
  EXPECT_EQ(items[0].SourceText, "Кость");
}

TEST_F(VoiceOverKeyCatalogTest, ALeftSideTextIsLeftOutOnlyWhenItsRightCounterpartHasTheSameTextAndAClip) {
  // The side markers differ in case, yet "(l)" still finds its counterpart "(R)". Both names are
  // "Humerus" and the right one has a clip, so the left name is dropped. The descriptions "left
  // text" and "Left text" differ in one capital, which is enough to keep both.
  ListClips({"bone_h (l)__name__en", "bone_h (R)__name__en", "bone_h (l)__info__en", "bone_h (R)__info__en",
             "bone_k (L)__name__en"});
  auto items = Build({Structure("bone_h (l)", "HL", {"", "Humerus"}, {"", "left text"}),
                      Structure("bone_h (R)", "HR", {"", "Humerus"}, {"", "Left text"}),
                      // The counterpart has the text but no clip of its own.
                      Structure("bone_k (L)", "KL", {"", "Knee"}), Structure("bone_k (R)", "KR", {"", "Knee"})},
                     "en");
  EXPECT_EQ(Keys(items), (std::vector<std::string>{"bone_h (l)__info__en", "bone_h (R)__info__en",
                                                   "bone_h (R)__name__en", "bone_k (L)__name__en"}));
}

// The built-in content as the application reads it: the structures of the
// scene model and the generated content catalogues. The items are the
// structures' texts with a clip (those the sample lessons show), and nothing
// else: no lesson's narration, although every lesson has a clip.
class BuiltInVoiceOverItemsTest : public EngineTest {};

TEST_F(BuiltInVoiceOverItemsTest, TheItemsAreTheStructureTextsWithAClipAndNoLessonNarrations) {
  // Built once for both languages, since a structure carries its texts as a pair; the key
  // catalogue is made anew for each language.
  std::shared_ptr<StructureCatalog> structures = StructureRelationData::FromTexts(
      engine::Resources::LoadText(StructureRelationData::kStructuresPath)->Text(),
      engine::Resources::LoadText(StructureRelationData::kRelationsPath)->Text(),
      engine::Resources::LoadText(StructureRelationData::kMeshNamesPath)->Text(),
      StructureNameTables::LoadBuiltIn(nullptr), nullptr);
  for (std::string language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    VoiceOverKeyCatalog catalog(structures, std::make_shared<KeyAddressResolver>());
    auto task = catalog.BuildItemsAsync(language, {}, {});
    ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
    // Confirms the premise of the last check in this loop: the lesson's clip does exist, so its
    // absence from the items means it was left out on purpose and not for want of a clip.
    ASSERT_TRUE(VoiceOverKeyCatalog::AudioClipExists("bone-1_" + language)) << "a lesson's narration clip";
    const auto& items = task.Result();
    ASSERT_GE(items.size(), 20u);
    std::set<std::string> keys;
    for (const auto& item : items) {
      EXPECT_TRUE(item.TextKind == VoiceOverKeyCatalog::kKindName || item.TextKind == VoiceOverKeyCatalog::kKindInfo)
          << item.Key;
      ASSERT_NE(structures->Find(item.EntryKey), nullptr) << item.Key;
      // A key must be reproducible from its parts: "bone_Femur (L)", "name" and "en" give
      // "bone_Femur (L)__name__en".
      EXPECT_EQ(item.Key, VoiceOverKeyCatalog::MakeKey(item.EntryKey, item.TextKind, language));
      EXPECT_FALSE(item.SourceText.empty()) << item.Key;
      keys.insert(item.Key);
    }
    EXPECT_TRUE(keys.contains("bone_Femur (L)__name__" + language));
    EXPECT_TRUE(keys.contains("organ_Heart__info__" + language));
    EXPECT_FALSE(keys.contains("bone-1_" + language));
  }
}

TEST_F(VoiceOverKeyCatalogTest, CancellationEndsTheBuildWithoutAList) {
  ListClips({"bone_a__name__en"});
  engine::CancellationTokenSource source;
  // Cancelled before the build starts, so the outcome does not depend on timing. The structure has
  // a text and a listed clip, so without the cancellation the build would have an item to return.
  source.Cancel();
  VoiceOverKeyCatalog catalog(std::make_shared<StructureCatalog>(std::vector{Structure("bone_a", "A", {"", "A"})}),
                              std::make_shared<KeyAddressResolver>());
  auto task = catalog.BuildItemsAsync("en", {}, source.Token());
  Await(task);
  EXPECT_THROW(task.Result(), engine::OperationCanceledException);
}

}  // namespace
}  // namespace velmora::testing
