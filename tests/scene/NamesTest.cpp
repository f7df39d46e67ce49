/*
 * Exercises the path from a structure's object name to its audio clips. A name is stripped to a
 * lookup name, joined with a kind and a language code into clip keys, turned into an address by
 * the name map, and loaded through the content system into a shared clip cache. The resolver tests
 * share one fixture that owns the cache, settings, log and catalog, while files and content
 * catalog must be written before the engine restart that precedes loading. The remaining tests
 * cover two separate indexes: other names for structures, and materials found by the parts of
 * their names.
 */
#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/scene/Shader.h"
#include "engine/scene/content/ContentSystem.h"
#include "engine/scene/ContentTestSupport.h"
#include "scene/assets/AssetLoader.h"
#include "scene/names/AudioClipCache.h"
#include "scene/names/ChildNameRegistry.h"
#include "scene/names/StructureNameDictionary.h"
#include "scene/names/StructureNameMap.h"
#include "scene/names/StructureNameResolver.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/support/Records.h"

namespace velmora {
namespace {

using testing::Record;

using engine::GameObject;

TEST(StructureNameTest, LookupNamesLoseCopyMarkersAndSideSuffixesUnlessKept) {
  // Marker and side suffix go together, in either letter case: "Humerus.RT(Clone)" loses "(Clone)"
  // and ".RT". A name ending in "!KEEP" comes back whole, with both its side suffix and the
  // "!KEEP" itself.
  const std::pair<const char*, const char*> cases[] = {
      {"Humerus.lt", "Humerus"},
      {"Humerus.RT(Clone)", "Humerus"},
      {"Deltoid.lt (3)", "Deltoid"},
      {"Deltoid.lt.002", "Deltoid"},
      {"Плечевая кость.LT", "Плечевая кость"},
      {"Liver", "Liver"},
      {"Humerus.lt!KEEP", "Humerus.lt!KEEP"},
  };
  for (const auto& [name, lookup] : cases) EXPECT_EQ(StructureNameResolver::NormalizeStructureName(name), lookup) << name;
}

TEST(StructureNameTest, TheNameMapSkipsBadEntriesComparesExactlyAndLetsALaterEntryWin) {
  auto log = std::make_shared<ConsoleLogService>();
  StructureNameMap map(R"({"Entries": [
      {"Key": "Atlas_name_ru", "Address": "voice/atlas"}, null,
      {"Key": "same", "Address": "same"}, {"Key": "blank", "Address": "  "}, {"Key": " ", "Address": "x"},
      {"Key": "Atlas_name_ru", "Address": "voice/atlas2"}]})",
                       log);
  // Of the six entries only the two for "Atlas_name_ru" are usable, and the second replaces the
  // first, so the count is 1 and not 2. The null, the key equal to its address, the blank address
  // and the blank key are passed over without failing the parse.
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_EQ(map.Lookup("Atlas_name_ru"), "voice/atlas2");
  EXPECT_EQ(map.Lookup("atlas_name_ru"), "atlas_name_ru") << "letter case counts";
  // A key without an entry comes back unchanged, so Lookup gives "same" whether that entry was
  // kept or dropped. Only the count above tells the two apart.
  EXPECT_EQ(map.Lookup("same"), "same");
  EXPECT_EQ(map.Lookup("blank"), "blank");
  EXPECT_EQ(map.Lookup(""), "");
}

// Fixture for the resolver tests. A test calls Resolver() once it has set up its content, then
// builds objects with Structure() and waits for clips with Load().
class NameResolverTest : public testing::ContentTest {
 protected:
  NameResolverTest() {
    // The code set here becomes the ending of the clip keys, as in "Humerus_name_ru".
    settings_->SetLanguageCode("ru");
    catalog_ = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{
        Record("Humerus.lt", "bone"), Record("Greater tubercle", "marker"), Record("Cervical vertebra C1", "bone"),
        Record("Femur.lt", "bone")});
  }

  // Each call makes a new name map and loader but passes on the fixture's one clip cache, so a
  // test can read from clips_ what the resolver's loads have stored.
  std::shared_ptr<StructureNameResolver> Resolver(std::string_view nameMap = "") {
    names_ = std::make_shared<StructureNameMap>(nameMap, log_);
    auto loader = std::make_shared<AssetLoader>(clips_, names_, log_);
    return std::make_shared<StructureNameResolver>(clips_, names_, loader, catalog_, settings_, log_);
  }
  // The record is searched under the normalised name plus ".lt": "Humerus.lt(Clone)" becomes
  // "Humerus" and then finds "Humerus.lt". If the search gives nothing, the object simply stays
  // without a StructureInfoComponent.
  std::shared_ptr<GameObject> Structure(const std::string& name, GameObject* parent = nullptr) {
    auto object = GameObject::Create(name);
    if (parent) object->transform().SetParent(&parent->transform());
    if (auto record = catalog_->Find(StructureNameResolver::NormalizeStructureName(name) + ".lt")) {
      object->AddComponent<StructureInfoComponent>(record);
    }
    return object;
  }
  void WriteClip(const std::string& file, std::uint32_t frames = 800) {
    WriteAsset("voice/" + file, testing::AsText(testing::TestWav(frames, 8000)));
  }
  // kinds is a bit mask: 1 asks for the name clip, 2 for the info clip, 3 for both. The wait uses
  // EXPECT_TRUE because the ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  std::vector<std::shared_ptr<engine::AudioClip>> Load(StructureNameResolver& resolver,
                                                       const std::shared_ptr<GameObject>& object, int kinds) {
    auto task = resolver.LoadStructureClipsAsync(object, kinds, {});
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // These initialisers run before the constructor body, which is why the body can already use
  // settings_. catalog_ is filled in that body, and names_ stays null until Resolver() is called.
  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<AudioClipCache> clips_ = std::make_shared<AudioClipCache>();
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<StructureNameMap> names_;
};

TEST_F(NameResolverTest, MarkersAreNamedAfterTheirParent) {
  auto resolver = Resolver();
  auto humerus = Structure("Humerus.lt(Clone)");
  EXPECT_EQ(resolver->ResolveLookupName(*humerus), "Humerus");

  // The parent's part of the name is reduced further than a plain lookup name: "Humerus.lt pins"
  // gives "Humerus", without the side and without the word "pins".
  auto pins = GameObject::Create("Humerus.lt pins");
  auto tubercle = GameObject::Create("Greater tubercle");  // a marker by its record's type word
  tubercle->transform().SetParent(&pins->transform());
  EXPECT_EQ(resolver->ResolveLookupName(*tubercle), "Humerus/Greater tubercle");

  // The doubled space must survive in the marker's own part, which is taken over as written.
  auto tagged = GameObject::Create("Medial  epicondyle");  // a marker by its tag
  tagged->SetTag("marker");
  tagged->transform().SetParent(&humerus->transform());
  EXPECT_EQ(resolver->ResolveLookupName(*tagged), "Humerus/Medial  epicondyle");

  // Both halves come from the same string, but only the first is reduced: "Pins of" and the spaces
  // after it are dropped there, while the second half keeps the name whole.
  auto alone = GameObject::Create("Pins of  Femur");
  alone->SetTag("marker");
  EXPECT_EQ(resolver->ResolveLookupName(*alone), "Femur/Pins of  Femur") << "without a parent, its own name twice";
}

TEST_F(NameResolverTest, ClipKeysFollowTheKindsAndTheContentLanguage) {
  auto resolver = Resolver();
  auto humerus = Structure("Humerus.lt");
  EXPECT_EQ(resolver->EnumerateClipKeys(*humerus, 3), (std::vector<std::string>{"Humerus_name_ru", "Humerus_info_ru"}));
  EXPECT_EQ(resolver->EnumerateClipKeys(*humerus, 2), (std::vector<std::string>{"Humerus_info_ru"}));
  EXPECT_TRUE(resolver->EnumerateClipKeys(*humerus, 0).empty());
  const std::pair<const char*, const char*> languages[] = {{"", "ru"}, {"none", "ru"}, {" EN ", "en"}, {"de", "de"}};
  // The resolver was built before this loop, so the changing results show that the language is
  // read at each call and not stored at construction. " EN " is trimmed and lower-cased, and
  // "none" falls back to "ru".
  for (const auto& [setting, code] : languages) {
    settings_->SetLanguageCode(setting);
    EXPECT_EQ(resolver->EnumerateClipKeys(*humerus, 1).front(), std::string("Humerus_name_") + code) << setting;
  }
}

TEST_F(NameResolverTest, ClipsLoadOnceThroughTheNameMapAndMissingOnesAreLeftOut) {
  WriteClip("humerus_name_ru.wav");
  WriteClip("atlas_name_ru.wav");
  // This file exists and is listed in the catalog, so its load gets past the lookup and fails on
  // the contents.
  WriteAsset("voice/femur_name_ru.wav", "not a sound");
  WriteCatalog(R"({"Entries": [
      {"Address": "Humerus_name_ru", "Type": "audio", "InternalId": "voice/humerus_name_ru.wav"},
      {"Address": "Atlas_name_ru", "Type": "audio", "InternalId": "voice/atlas_name_ru.wav"},
      {"Address": "Femur_name_ru", "Type": "audio", "InternalId": "voice/femur_name_ru.wav"}]})");
  RestartEngine();
  // Set again after the restart, so that the keys below end in "_ru" as the catalog addresses do.
  settings_->SetLanguageCode("ru");
  auto resolver = Resolver(R"({"Entries": [{"Key": "Cervical vertebra C1_name_ru", "Address": "Atlas_name_ru"}]})");

  // With no kinds, or with no object, there is nothing to load and the task is already finished on
  // return. That is why neither call goes through the waiting helper.
  EXPECT_TRUE(resolver->LoadStructureClipsAsync(Structure("Humerus.lt"), 0, {}).IsCompletedSuccessfully());
  EXPECT_TRUE(resolver->LoadStructureClipsAsync(nullptr, 3, {}).Result().empty());

  auto humerus = Structure("Humerus.lt");
  auto clips = Load(*resolver, humerus, 3);
  // Both kinds were asked for, but the catalog lists only the name clip. The missing info clip is
  // logged and left out instead of standing as a null in the list.
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips_->Get("Humerus_name_ru"), clips.front());
  EXPECT_TRUE(Console().Contains("No clip is listed for 'Humerus_info_ru'"));
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 1u);
  // Comparing the lists compares the shared pointers, so this holds only if the very same clip
  // object comes back.
  EXPECT_EQ(Load(*resolver, humerus, 1), clips);
  EXPECT_TRUE(Console().Contains("The clip 'Humerus_name_ru' is cached"));
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 1u) << "a cached clip is not loaded again";

  // The name map gives the address; the clip is cached under both.
  auto atlas = Load(*resolver, Structure("Cervical vertebra C1"), 1);
  // The key "Cervical vertebra C1_name_ru" is mapped to "Atlas_name_ru", and the catalog leads
  // from there to voice/atlas_name_ru.wav.
  ASSERT_EQ(atlas.size(), 1u);
  EXPECT_EQ(clips_->Get("Atlas_name_ru"), atlas.front());
  EXPECT_EQ(clips_->Get("Cervical vertebra C1_name_ru"), atlas.front());

  // A clip that fails to load is logged; the others still come.
  auto femur = Load(*resolver, Structure("Femur.lt"), 1);
  EXPECT_TRUE(femur.empty());
  EXPECT_TRUE(Console().Contains("A clip failed to load"));

  // Removing one of a clip's two entries keeps it loaded; the last gives it back.
  clips_->Remove("Atlas_name_ru");
  EXPECT_FALSE(atlas.front()->IsDestroyed());
  clips_->Remove("Cervical vertebra C1_name_ru");
  // The test still holds a pointer to the clip here, so being destroyed is a state of the clip and
  // does not depend on the last pointer going away.
  EXPECT_TRUE(atlas.front()->IsDestroyed());
}

TEST_F(NameResolverTest, TheContentSystemIsInitialisedOnceAndShared) {
  auto first = StructureNameResolver::GetContentInitTask();
  auto second = StructureNameResolver::GetContentInitTask();
  // Equal state pointers mean both calls returned the same running or finished task, not two that
  // merely ended alike.
  EXPECT_EQ(first.StatePtr(), second.StatePtr());
  ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
  EXPECT_TRUE(engine::ContentSystem::IsInitialized());
}

TEST(StructureNameDictionaryTest, OtherNamesFindBothSidesIgnoringCaseInAnyScript) {
  testing::ConsoleCapture console;
  auto log = std::make_shared<ConsoleLogService>();
  StructureCatalog catalog({Record("Patella.lt", "bone"), Record("Patella.rt", "bone"), Record("Trachea", "organ")});
  auto dictionary = StructureNameDictionary::Parse(R"({"Names": [
      {"Name": "Коленная чашечка", "Structure": "Patella"}, {"Name": "Kneecap", "Structure": "Patella"},
      {"Name": "Windpipe", "Structure": "Trachea"}, {"Name": "kneecap", "Structure": "Trachea"},
      {"Name": "Гипофиз", "Structure": "Pituitary gland"}]})",
                                                   catalog, log.get());
  // Five entries leave three names: "kneecap" repeats "Kneecap" once case is ignored, and
  // "Pituitary gland" matches nothing in the catalog.
  EXPECT_EQ(dictionary->Count(), 3u);
  const std::vector<std::string> patellas = {"Patella.lt", "Patella.rt"};
  EXPECT_EQ(dictionary->FindStructures("КОЛЕННАЯ ЧАШЕЧКА"), patellas);
  EXPECT_EQ(dictionary->FindStructures(" коленная Чашечка "), patellas);
  EXPECT_EQ(dictionary->FindStructures("KNEECAP"), patellas) << "the first entry of a name wins";
  EXPECT_EQ(dictionary->FindStructures("windpipe"), (std::vector<std::string>{"Trachea"}));
  EXPECT_TRUE(dictionary->FindStructures("Гипофиз").empty());
  EXPECT_TRUE(console.Contains("stands for no structure"));

  EXPECT_EQ(StructureNameDictionary::Parse(StructureNameDictionary::kBuiltInFallback, catalog, log.get())->Count(), 0u);
  EXPECT_EQ(StructureNameDictionary::Parse("[1, 2", catalog, log.get())->Count(), 0u);
  // This counts errors over all three parses in the test. Broken JSON gives an empty dictionary
  // and no exception.
  EXPECT_EQ(console.Errors().size(), 1u);
}

TEST(ChildNameRegistryTest, MaterialsAreIndexedByKeyThemeAndTint) {
  testing::ConsoleCapture console;
  engine::Runtime runtime;
  auto shader = engine::Shader::Find("Standard");
  auto make = [&](const char* name) { return std::make_shared<engine::Material>(shader, name); };
  std::vector<std::shared_ptr<engine::Material>> materials = {
      make("bone_Dark_variant"), make("bone_Light_Tint"), make("bone_Dark_variant_extra"), make("bone_dark_variant"),
      make("bone"),              make("muscle_Dusk_variant"), make("bone_Dark_variant")};

  auto object = engine::GameObject::Create("Materials");
  auto registry = object->AddComponent<ChildNameRegistry>();
  registry->Construct(std::make_shared<ConsoleLogService>());
  registry->BuildIndex(materials);
  // Names are split at underscores into key, theme and kind. Of the seven materials, the five
  // reported below are left out and two stay.
  EXPECT_EQ(registry->Count(), 2u);
  EXPECT_EQ(registry->FindVariant("bone", 2), materials[0]);
  EXPECT_EQ(registry->FindVariant("bone", 1), materials[0]) << "theme code 1 is the dark theme too";
  EXPECT_EQ(registry->FindTint("bone", 3), materials[1]);
  // The only light "bone" material is a tint, and a variant search does not fall back to it.
  EXPECT_EQ(registry->FindVariant("bone", 3), nullptr);
  EXPECT_EQ(console.Warnings().size(), 5u) << "four parts, a lower-case theme, two parts, a strange theme, a repeat";

  // Construct is not called on this one, so it has to build the same index without having been
  // given a log.
  auto quiet = object->AddComponent<QuietChildNameRegistry>();
  quiet->BuildIndex(materials);
  EXPECT_EQ(quiet->Count(), 2u);
  EXPECT_EQ(quiet->FindVariant("bone", 2), materials[0]) << "the first of a repeated triple stays";
  EXPECT_EQ(quiet->Get("bone", MaterialTheme::Light, true), materials[1]);
  EXPECT_EQ(console.Warnings().size(), 5u) << "the quiet registry reports nothing";
}

}  // namespace
}  // namespace velmora
