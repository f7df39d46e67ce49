/*
 * Checks how structure records, their relations and their names are read, looked up and tied to
 * scene objects, first with small hand-written data, then with the built-in data. The first group
 * covers edge cases such as duplicates, blank names, unreadable texts, missing translations and
 * object names with added suffixes. The second group compares the built-in texts with the manifest
 * of the generated sample model, for the structures in both directions, so that a name changed on
 * one side alone makes a test fail. Problems met while loading are seen through the console, where
 * the built-in data may not cause a warning.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/logging/ConsoleLogService.h"
#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/names/StructureNameDictionary.h"
#include "scene/structures/RelationKinds.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/structures/StructureRelationData.h"
#include "support/EngineTest.h"
#include "scene/support/Records.h"

namespace velmora {
namespace {

using testing::Record;

// Both groups build on this fixture. The loaders get log_ as a raw pointer, and as a member it
// outlives the data that a test holds in locals.
class StructureDataTest : public testing::EngineTest {
 protected:
  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
};


TEST_F(StructureDataTest, TheCatalogueFindsRecordsByNameThenByIdAndTheFirstRecordOfANameWins) {
  // Two of the four records count: the second Humerus.lt repeats a name and the third record has
  // none.
  StructureCatalog catalog({Record("Humerus.lt", "bone"), Record("Humerus.lt", "muscle"), Record("", "bone"),
                            testing::WithId(Record("Liver", "organ, digestive"), "hepar")});
  EXPECT_EQ(catalog.Count(), 2u);
  EXPECT_EQ(catalog.Find("Humerus.lt")->Type, "bone");
  // Built from the record that won, so the id begins with "bone" and not with "muscle".
  EXPECT_EQ(catalog.Find("Humerus.lt")->Id, "bone_Humerus.lt") << "an empty id is the type word and the name";
  // No record is named "hepar", so the lookup goes on to the ids.
  EXPECT_EQ(catalog.Find("hepar")->Name, "Liver");
  EXPECT_EQ(catalog.Find("humerus.lt"), nullptr) << "names are exact";
  // The record without a name cannot be reached through an empty name either.
  EXPECT_EQ(catalog.Find(""), nullptr);
}

TEST_F(StructureDataTest, RelationsByKindGiveTargetsInOrderAndTheirSources) {
  // Relations are held for names without a record: A is the sole record and takes part in none of
  // them.
  StructureRelationData data({Record("A", "bone")},
                             {{"Deltoid", "origin", {"Clavicle", "Scapula"}},
                              {"Deltoid", "origin", {"Clavicle", " "}},
                              {"Biceps", "origin", {"Scapula"}},
                              {"Biceps", "parent", {"Arm"}}});
  // Two entries of the same name and kind are joined. The blank target is dropped, while the
  // repeated Clavicle stays.
  EXPECT_EQ(data.GetTargets("Deltoid", RelationKinds::kOrigin),
            (std::vector<std::string>{"Clavicle", "Scapula", "Clavicle"}));
  EXPECT_TRUE(data.GetTargets("Deltoid", RelationKinds::kInsertion).empty());
  // Sources come in the order of the entries, so Deltoid precedes Biceps.
  EXPECT_EQ(data.GetSources("Scapula", RelationKinds::kOrigin), (std::vector<std::string>{"Deltoid", "Biceps"}));
  EXPECT_EQ(data.GetSources("Arm", RelationKinds::kParent), (std::vector<std::string>{"Biceps"}));
  // Arm is a target of the parent kind alone, and a lookup does not mix kinds.
  EXPECT_TRUE(data.GetSources("Arm", RelationKinds::kOrigin).empty());
}

TEST_F(StructureDataTest, SceneObjectNamesAreParsedIntoRecords) {
  // The third argument maps a mesh name to the name of its record.
  StructureRelationData data({Record("Humerus.lt", "bone"), Record("Kidney.rt", "organ"), Record("Cervical vertebra C1", "bone")},
                             {}, {{"Atlas", "Cervical vertebra C1"}});
  // A clone mark, a number in brackets and a ".001" ending are removed before the lookup. The mesh
  // name table is asked with the shortened name too, as "Atlas(Clone)" shows.
  const std::pair<const char*, const char*> cases[] = {
      {"Humerus.lt", "Humerus.lt"},           {"Humerus.lt(Clone)", "Humerus.lt"},
      {"Humerus.lt (2)", "Humerus.lt"},       {"Humerus.lt.001", "Humerus.lt"},
      {"Atlas", "Cervical vertebra C1"},      {"Atlas(Clone)", "Cervical vertebra C1"},
      {"Kidney.lt", "Kidney.rt"},  // a left object may use the right side's record
  };
  for (const auto& [object, record] : cases) {
    auto found = data.FindForObjectName(object);
    // Ends the test before the null record would be dereferenced; the streamed name tells which
    // case failed.
    ASSERT_NE(found, nullptr) << object;
    EXPECT_EQ(found->Name, record) << object;
  }
  // The change of side goes one way: Kidney.lt may use the record of Kidney.rt, but Humerus.rt
  // does not get that of Humerus.lt.
  EXPECT_EQ(data.FindForObjectName("Humerus.rt"), nullptr);
  EXPECT_EQ(data.FindForObjectName("Femur"), nullptr);

  auto root = engine::GameObject::Create("bone_upperlimb.lt(Clone)");
  auto humerus = engine::GameObject::Create("Humerus.lt");
  humerus->transform().SetParent(&root->transform());
  auto other = engine::GameObject::Create("Handle");
  other->transform().SetParent(&root->transform());
  other->SetActive(false);
  // The count covers objects newly bound to a record: Humerus.lt is one, and Handle matches no
  // record.
  EXPECT_EQ(data.BindStructureObjects(*root), 1);
  EXPECT_EQ(StructureInfoComponent::RecordOf(humerus.get())->Name, "Humerus.lt");
  EXPECT_EQ(data.BindStructureObjects(*root), 0) << "objects with a component keep it";
}

TEST_F(StructureDataTest, UnreadableRelationTextsAreLoggedAndCountAsEmpty) {
  auto names = StructureNameTables::FromDocuments("", "");
  // The relation text is broken JSON and the mesh text is valid JSON of the wrong shape, which
  // makes the two errors. The structures text is still read in full.
  auto data = StructureRelationData::FromTexts(R"({"Structures": [{"Name": "Liver", "Type": "organ"}]})",
                                               "{ not json", R"({"MeshNames": 3})", names, log_.get());
  EXPECT_EQ(data->Count(), 1u);
  EXPECT_EQ(Console().Errors().size(), 2u);
  EXPECT_TRUE(Console().Contains("structure relation text cannot be read"));
}

TEST_F(StructureDataTest, RecordsTakeTheirNamesFromTheStructureStringTables) {
  // The first document supplies the Russian texts, the second the English ones.
  auto names = StructureNameTables::FromDocuments(
      R"({"entries": [{"key": "Liver", "value": "Печень"}, {"key": "Liver.description", "value": "Железа."}]})",
      R"({"entries": [{"key": "Liver", "value": "Liver"}]})");
  auto data = StructureRelationData::FromTexts(
      R"({"Structures": [{"Name": "Liver", "NameKey": "Liver", "DescriptionKey": "Liver.description"},
                         {"Name": "Spleen", "NameKey": "Spleen"}]})",
      "", "", names, log_.get());
  auto liver = data->Find("Liver");
  // Both have to be set before the lines below dereference them.
  ASSERT_TRUE(liver->Names && liver->Descriptions);
  EXPECT_EQ(liver->Names->Russian, "Печень");
  EXPECT_EQ(liver->Names->English, "Liver");
  EXPECT_EQ(liver->Descriptions->Russian, "Железа.");
  // The English table has no description, so that side is empty, while the pair as a whole is set
  // because the Russian table has one.
  EXPECT_EQ(liver->Descriptions->English, "");
  EXPECT_FALSE(data->Find("Spleen")->Names) << "no table knows it";
  // The localization service finds names by name key and descriptions by description key.
  EXPECT_EQ(data->FindStructureNames("Liver")->Russian, "Печень");
  EXPECT_EQ(data->FindStructureNames("Liver.description")->Russian, "Железа.");
  EXPECT_FALSE(data->FindStructureNames("Spleen"));
}

// The built-in structure data and the generated sample model agree.
class BuiltInStructureDataTest : public StructureDataTest {
 protected:
  // A missing manifest is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value; the empty object then keeps the parser from throwing.
  nlohmann::json Manifest() {
    auto text = engine::files::ReadAllText(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    EXPECT_TRUE(text) << "the build writes the sample model";
    return nlohmann::json::parse(text.value_or("{}"));
  }
  std::shared_ptr<StructureRelationData> Load() {
    // A missing asset is reported and replaced by an empty text, so the load goes on and the
    // failure names the path.
    auto text = [](std::string_view path) {
      auto asset = engine::Resources::LoadText(path);
      EXPECT_TRUE(asset) << path;
      return asset ? asset->Text() : std::string();
    };
    return StructureRelationData::FromTexts(text(StructureRelationData::kStructuresPath),
                                            text(StructureRelationData::kRelationsPath),
                                            text(StructureRelationData::kMeshNamesPath),
                                            StructureNameTables::LoadBuiltIn(log_.get()), log_.get());
  }
};

TEST_F(BuiltInStructureDataTest, EveryStructureOfTheModelHasItsRecordNamesAndDescriptionAndEveryRecordNamesOne) {
  auto manifest = Manifest();
  auto data = Load();
  std::set<std::string> structures;
  for (const auto& s : manifest["structures"]) {
    std::string name = s["name"];
    // Collected for the check in the other direction after the loop.
    structures.insert(name);
    auto record = data->Find(name);
    // Ends the test at the first structure without a record, since the lines below dereference it.
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->Type, s["typeText"].get<std::string>()) << name;
    EXPECT_EQ(record->Side, s["side"].get<std::string>()) << name;
    ASSERT_TRUE(record->Names && record->Descriptions) << name;
    EXPECT_FALSE(record->Names->English.empty() || record->Names->Russian.empty()) << name;
    EXPECT_FALSE(record->Descriptions->English.empty() || record->Descriptions->Russian.empty()) << name;
    EXPECT_TRUE(engine::text::ContainsCyrillic(record->Names->Russian)) << name;
    StructureType type;
    // The token taken from the type text must name a known type; the parsed value itself is not
    // looked at.
    EXPECT_TRUE(StructureTypeNames::TryParseStructureType(StructureTypeNames::GetStructureTypeToken(record->Type), type))
        << name;
    EXPECT_FALSE(record->Regions.empty()) << name;
    EXPECT_FALSE(record->Group.empty()) << name;
  }
  // The other direction: a record whose structure the model does not have fails here.
  for (const auto& record : data->AllRecords()) EXPECT_TRUE(structures.contains(record->Name)) << record->Name;
  // With both directions holding, equal counts also rule out a repeated record.
  EXPECT_EQ(data->Count(), structures.size());
  // The streamed message is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Console().Warnings().empty()) << Console().Warnings().front();
}

// What follows the first '_' of an id is shown as the structure's
// identifier: for every built-in record it is the model's name, a paired
// structure's with its side as a marker, and the left one's id with the
// right marker is the id of its mirror.
TEST_F(BuiltInStructureDataTest, EveryRecordIdShowsTheModelNameWithTheSideAsAMarker) {
  auto data = Load();
  std::set<std::string> ids;
  for (const auto& record : data->AllRecords()) {
    SCOPED_TRACE(record->Name);
    const auto underscore = record->Id.find('_');
    ASSERT_NE(underscore, std::string::npos);
    // The part before the first underscore is the type's token, as "bone" in "bone_Hip bone (L)".
    EXPECT_EQ(record->Id.substr(0, underscore), StructureTypeNames::GetStructureTypeToken(record->Type));
    const std::string shown = record->Id.substr(underscore + 1);
    const bool sided = record->Side == "left" || record->Side == "right";
    // A paired name ends in a side suffix of three characters: "Hip bone.lt" becomes "Hip bone".
    const std::string model = sided ? engine::text::TrimEnd(record->Name.substr(0, record->Name.size() - 3)) : record->Name;
    const std::string_view marker = record->Side == "left"    ? StructureRecord::kLeftIdMarker
                                    : record->Side == "right" ? StructureRecord::kRightIdMarker
                                                              : std::string_view();
    // "Hip bone" is shown as "Hip bone (L)", while Heart has no side and stays "Heart".
    EXPECT_EQ(shown, marker.empty() ? model : model + " " + std::string(marker));
    // insert reports false for an id that an earlier record already used.
    EXPECT_TRUE(ids.insert(record->Id).second) << "ids are unique";
    if (record->Side == "left") {
      // The right partner is found by name first: for "Hip bone.lt" that is "Hip bone" with the
      // right suffix. Its id must then equal the left id with the left marker cut off and the
      // right one put in its place.
      auto mirror = data->Find(model + std::string(StructureNameText::kRightSuffix));
      ASSERT_NE(mirror, nullptr);
      EXPECT_EQ(mirror->Id, record->Id.substr(0, record->Id.size() - marker.size()) +
                                std::string(StructureRecord::kRightIdMarker));
    }
  }
  EXPECT_EQ(data->Find("Hip bone.lt")->Id, "bone_Hip bone (L)");
  EXPECT_EQ(data->Find("Heart")->Id, "organ_Heart");
}

TEST_F(BuiltInStructureDataTest, RelationsAndNameTablesNameOnlyStructuresOfTheModel) {
  auto data = Load();
  auto document = engine::json::Parse(engine::Resources::LoadText(StructureRelationData::kRelationsPath)->Text());
  // A relation may have one of these ten kinds; the shorter list further down holds those the
  // built-in data must contain.
  const std::set<std::string> kinds = {
      std::string(RelationKinds::kParent),           std::string(RelationKinds::kOrigin),
      std::string(RelationKinds::kInsertion),        std::string(RelationKinds::kInnervation),
      std::string(RelationKinds::kCartilageInnervation), std::string(RelationKinds::kAccompanyingNerve),
      std::string(RelationKinds::kDentalInnervation), std::string(RelationKinds::kDentalSupply),
      std::string(RelationKinds::kDentalDrainage),   std::string(RelationKinds::kDentalSocket)};
  std::map<std::string, int> perKind;
  for (const auto& relation : document["Relations"]) {
    std::string name = relation["Name"], kind = relation["Kind"];
    EXPECT_NE(data->Find(name), nullptr) << name;
    EXPECT_TRUE(kinds.contains(kind)) << kind;
    ++perKind[kind];
    for (const auto& target : relation["Targets"]) EXPECT_NE(data->Find(target.get<std::string>()), nullptr) << target;
  }
  // Dental innervation, supply and drainage are accepted above but not required here. A kind that
  // did not occur reads as zero, because the map creates its entry on access.
  for (const char* kind : {"parent", "origin", "insertion", "innervation", "cartilage_innervation",
                           "accompanying_nerve", "dental_socket"}) {
    EXPECT_GT(perKind[kind], 0) << kind << " is exercised by the data";
  }

  // Every id the structure information opens is known, and every known id
  // lists only structures of the model.
  auto known = StructureInfoLoader::LoadKnownContentIds();
  EXPECT_FALSE(known.empty());
  auto search = engine::json::Parse(engine::Resources::LoadText(StructureInfoLoader::kSearchConfigPath)->Text());
  for (const auto& entry : search["entries"]) {
    for (const auto& item : entry["items"]) EXPECT_NE(data->Find(item.get<std::string>()), nullptr) << item;
  }
  for (const auto& record : data->AllRecords()) {
    // Records of this group are exempt from the check for a known id.
    if (record->Group == StructureInfoLoader::kNeverMappingGroup) continue;
    // The side is cut off the group before the suffix is added, so the left and right groups of a
    // pair lead to the same id.
    std::string id = StructureInfoLoader::StripSideSuffix(record->Group) + std::string(StructureInfoLoader::kGroupSuffix);
    EXPECT_TRUE(known.contains(id)) << record->Name << ": " << id;
  }
  auto dictionary = StructureNameDictionary::LoadBuiltIn(*data, log_.get());
  EXPECT_GT(dictionary->Count(), 10u);
  // The data and the dictionary were loaded with the same log, so a warning from either one fails
  // here.
  EXPECT_TRUE(Console().Warnings().empty()) << Console().Warnings().front();
}

}  // namespace
}  // namespace velmora
