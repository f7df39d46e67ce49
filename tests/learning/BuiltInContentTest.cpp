#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/LessonCueRules.h"
#include "learning/LessonPartNames.h"
#include "learning/LessonSceneLoader.h"
#include "learning/LessonSceneTree.h"
#include "learning/StructureInfoDocument.h"
#include "learning/StructureInfoTable.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/names/StructureNameDictionary.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;

// Everything the built-in content names, resolved in the generated model:
// each lesson's parts load, and every structure its links, groups and
// emphasis name stands in that lesson's scene (a pin, on its structure);
// every narration clip is in the content system; the structures of the
// group file, the camera views, the pins, relations, name tables and search
// data are structures of the model, and every stored view looks at the
// front of its structure from nearby, centred.
class BuiltInContentTest : public LessonPlaybackTest {
 protected:
  static nlohmann::json Asset(std::string_view path) {
    auto asset = engine::Resources::LoadText(path);
    EXPECT_TRUE(asset) << path;
    return asset ? nlohmann::json::parse(asset->Text()) : nlohmann::json::object();
  }
  nlohmann::json Manifest() {
    std::ifstream in(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    return nlohmann::json::parse(in);
  }
  template <class T>
  bool Listed(const std::string& address) {
    auto lookup = engine::ContentSystem::LoadResourceLocationsAsync<T>(address);
    Until([&] { return lookup.IsDone(); });
    bool found = !lookup.Result().empty();
    lookup.Release();
    return found;
  }
  // Loads a lesson's parts as the screens do; false when the load failed.
  bool LoadLesson(const CatalogEntry& entry) {
    auto parts = LessonPartNames::FromContentIds(entry.ContentIds, container_.Resolve<IStructureGroupResolver>().get());
    auto task = LessonSceneLoader::LoadPartsAsync(container_.Resolve<ISceneFacade>(), parts,
                                                  container_.Resolve<StructureCatalog>(), {}, {});
    return Until([&] { return task.IsCompleted(); }) && task.IsCompletedSuccessfully();
  }
};

TEST_F(BuiltInContentTest, EveryNameOfTheBuiltInContentResolvesInTheGeneratedModel) {
  auto manifest = Manifest();
  std::map<std::string, nlohmann::json> model;
  for (const auto& s : manifest["structures"]) model[s["name"].get<std::string>()] = s;
  ASSERT_GT(model.size(), 150u);
  auto groups = container_.Resolve<IStructureGroupResolver>();
  auto markdown = container_.Resolve<IMarkdownService>();
  auto pins = Scene().Annotations().InfoProvider();
  LessonCueRules rules(markdown, groups, container_.Resolve<StructureCatalog>(), pins);
  auto inModel = [&](const std::string& name, const std::string& where) {
    EXPECT_TRUE(model.count(name)) << where << ": '" << name << "' is no structure of the model";
  };

  // The lessons, in both languages: parts, links, groups, emphasis, narration.
  for (auto [path, language] : {std::pair{ContentCatalog::kDefaultAssetPath, "ru"},
                                std::pair{ContentCatalog::kEnglishAssetPath, "en"}}) {
    auto text = engine::Resources::LoadText(path);
    ASSERT_TRUE(text) << path;
    for (const auto& entry : engine::json::Deserialize<CatalogFile>(text->Text()).Entries) {
      const std::string where = std::string(language) + " " + entry.Id;
      ASSERT_FALSE(entry.ContentIds.empty()) << where;
      for (const auto& part : LessonPartNames::FromContentIds(entry.ContentIds, groups.get())) {
        EXPECT_TRUE(Listed<engine::Prefab>(part)) << where << ": no model part '" << part << "'";
      }
      log_->lines.clear();
      ASSERT_TRUE(LoadLesson(entry)) << where;
      EXPECT_EQ(Warnings("model template"), 0) << where << "\n" << LogText();
      auto root = Scene().Model().Objects()->ModelRoot();
      ASSERT_TRUE(root) << where;
      auto inScene = [&](const std::string& name, const std::string& what) {
        inModel(name, where + " " + what);
        EXPECT_TRUE(LessonSceneTree::FindObjectByName(root, name))
            << where << " " << what << ": '" << name << "' is not in the lesson's parts";
      };
      for (const auto& name : groups->ExpandNames(entry.ExtraItems)) inScene(name, "emphasis");
      auto links = markdown->ExtractLinkCues(entry.Body);
      ASSERT_FALSE(links.empty()) << where;
      for (const auto& link : links) {
        auto cue = rules.MakeCue(link.Target, markdown->ResolveAlias(link.Target));
        const std::string what = "link '" + cue->CleanName + "'";
        if (cue->Kind == CueTargetKind::Group) {
          auto members = rules.GroupMemberNames(*cue);
          EXPECT_FALSE(members.empty()) << where << " " << what;
          for (const auto& member : members) inScene(member, what);
        } else if (cue->Kind == CueTargetKind::SubTarget) {
          std::string owner, pin;
          ASSERT_TRUE(rules.TrySplitSubTarget(cue->CleanName, owner, pin)) << where << " " << what;
          inScene(owner, what);
        } else {
          inScene(cue->TargetName, what);
        }
      }
      const std::string clip = entry.Id + "_" + language;
      EXPECT_TRUE(Listed<engine::AudioClip>(clip)) << where << ": the narration '" << clip << "' is not in the content system";
    }
  }

  // The group file: every member of every group.
  const auto groupFile = Asset("learning/structure_groups");
  for (const auto& group : groupFile["Groups"]) {
    const std::string name = group["Name"];
    auto members = groups->ExpandNames({name});
    EXPECT_FALSE(members.empty()) << name;
    for (const auto& member : members) inModel(member, "group " + name);
  }

  // Camera views: in front of their structure (the body faces +Z), within
  // 1.5 m, and looking at it within 8 degrees of the view's centre.
  auto views = engine::json::Deserialize<StructureInfoDocument>(
      engine::Resources::LoadText(StructureInfoTable::kBuiltInViewsPath)->Text());
  std::vector<StructureViewItem> items = views.Items;
  for (const auto& group : views.EntryGroups) items.insert(items.end(), group.Items.begin(), group.Items.end());
  ASSERT_FALSE(items.empty());
  for (const auto& item : items) {
    inModel(item.Name, "view");
    if (!model.count(item.Name)) continue;
    const auto& probe = model[item.Name]["probe"];
    const engine::Vector3 target(probe[0], probe[1], probe[2]);
    for (const auto& view : {item.View, item.PortraitView, item.LandscapeView}) {
      if (!view) continue;
      const auto toTarget = target - view->GetPosition();
      const auto forward = view->GetRotation() * engine::Vector3::Forward();
      EXPECT_GT(view->GetPosition().z, target.z) << item.Name << " is seen from behind";
      EXPECT_LT(toTarget.Magnitude(), 1.5f) << item.Name;
      EXPECT_LT(engine::Vector3::Angle(forward, toTarget), 8.0f) << item.Name << " is not in the middle of the view";
    }
  }

  // The scene model's data: structures, pins, relations, name tables, search.
  // (Each file is kept in a local: a loop over a temporary's member dangles.)
  std::set<std::string> catalogued;
  const auto structures = Asset("scene/structures");
  for (const auto& record : structures["Structures"]) catalogued.insert(record["Name"].get<std::string>());
  for (const auto& [name, record] : model) EXPECT_TRUE(catalogued.count(name)) << name << " has no structure record";
  for (const auto& name : catalogued) inModel(name, "structure record");
  const auto placements = Asset("scene/placements");
  for (const auto& pin : placements["placements"]) inModel(pin["owner"], "pin " + pin["name"].get<std::string>());
  const auto relations = Asset("scene/relations");
  for (const auto& relation : relations["Relations"]) {
    inModel(relation["Name"], "relation");
    for (const auto& target : relation["Targets"]) inModel(target, "relation of " + relation["Name"].get<std::string>());
  }
  const auto meshNames = Asset("scene/mesh_names");
  for (const auto& entry : meshNames["MeshNames"]) inModel(entry["Structure"], "mesh name");
  // Other names stand for catalogue structures (an unsided name for both sides).
  auto names = container_.Resolve<IStructureNameDictionary>();
  const auto dictionary = Asset("scene/name_dictionary");
  for (const auto& entry : dictionary["Names"]) {
    const std::string name = entry["Name"];
    auto found = names->FindStructures(name);
    EXPECT_FALSE(found.empty()) << "name dictionary: '" << name << "' stands for nothing";
    for (const auto& structure : found) inModel(structure, "name dictionary " + name);
  }
  // The content a structure opens: it loads, and holds the structure.
  const auto contents = Asset("scene/content_names");
  for (const auto& content : contents["Contents"]) {
    const std::string id = content["ContentId"];
    ASSERT_TRUE(Load(id)) << id;
    auto root = Scene().Model().Objects()->ModelRoot();
    ASSERT_TRUE(root) << "content " << id << " loads nothing";
    for (const auto& name : content["Names"]) {
      if (name == StructureInfoLoader::kOrganWord || name == StructureInfoLoader::kGroupWord ||
          name == StructureInfoLoader::kCartilageWord) {
        continue;
      }
      inModel(name, "content " + id);
      EXPECT_TRUE(LessonSceneTree::FindObjectByName(root, name.get<std::string>())) << "content " << id << " lacks " << name;
    }
  }
  const auto search = Asset("search/config");
  for (const auto& entry : search["entries"]) {
    for (const auto& name : entry["items"]) inModel(name, "search " + entry["key"].get<std::string>());
  }
}

}  // namespace
}  // namespace velmora::learning
