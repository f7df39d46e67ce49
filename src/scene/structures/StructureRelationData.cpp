/*
 * Turns the three model texts into lookup tables and uses them to tie scene objects to catalogue
 * records. FromTexts parses and localizes, then the constructor fills the catalogue, the relation
 * tables (forward and reverse) and the mesh aliases. BindStructureObjects walks a model branch and
 * asks FindForObjectName for each object's record. The lookups are const and only read the tables.
 */
#include "scene/structures/StructureRelationData.h"


#include "app/structure/StructureNameText.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "scene/names/StructureNameDecorations.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace {

// GetTargets returns a reference, so a miss needs a list that outlives the call.
const std::vector<std::string> kNone;

template <class Document>
Document ReadDocument(std::string_view text, std::string_view what, ILogService* log) {
  // Blank text gives an empty document without a log entry, unlike text that fails to parse.
  if (engine::text::IsBlank(text)) return {};
  std::string error;
  auto document = engine::json::TryDeserialize<Document>(text, &error);
  if (!document) {
    if (log) log->Error("The " + std::string(what) + " text cannot be read; it counts as empty: " + error);
    return {};
  }
  return std::move(*document);
}

std::optional<LocalizedTextPair> Localized(const StructureNameTables& names, const std::string& key) {
  if (key.empty()) return std::nullopt;
  LocalizedTextPair text{names.Lookup(key, StructureNameTables::kRussian),
                         names.Lookup(key, StructureNameTables::kEnglish)};
  // One language is enough to keep the pair; the other side may then be empty.
  if (text.Russian.empty() && text.English.empty()) return std::nullopt;
  return text;
}

}  // namespace

StructureRelationData::StructureRelationData(std::vector<StructureRecord> records, std::vector<RelationEntry> relations,
                                             std::vector<MeshNameEntry> meshNames)
    : StructureCatalog(std::move(records)) {
  for (auto& relation : relations) {
    if (engine::text::IsBlank(relation.Name) || engine::text::IsBlank(relation.Kind)) continue;
    auto& targets = targets_[KeyOf(relation.Name, relation.Kind)];
    for (auto& target : relation.Targets) {
      if (engine::text::IsBlank(target)) continue;
      // The reverse entry must be made before target is moved from below. For Deltoid.lt with kind
      // origin and target Clavicle.lt, the list under Clavicle.lt and origin gains Deltoid.lt.
      sources_[KeyOf(target, relation.Kind)].push_back(relation.Name);
      targets.push_back(std::move(target));
    }
  }
  for (auto& entry : meshNames) {
    if (engine::text::IsBlank(entry.Mesh) || engine::text::IsBlank(entry.Structure)) continue;
    // emplace keeps the first entry when a mesh name occurs twice.
    meshNames_.emplace(std::move(entry.Mesh), std::move(entry.Structure));
  }
}

std::shared_ptr<StructureRelationData> StructureRelationData::FromTexts(std::string_view structures,
                                                                        std::string_view relations,
                                                                        std::string_view meshNames,
                                                                        const StructureNameTables& names,
                                                                        ILogService* log) {
  auto records = ReadDocument<StructureListDocument>(structures, "structure list", log).Structures;
  for (auto& record : records) {
    record.Names = Localized(names, record.NameKey);
    record.Descriptions = Localized(names, record.DescriptionKey);
  }
  return std::make_shared<StructureRelationData>(
      std::move(records), ReadDocument<RelationDocument>(relations, "structure relation", log).Relations,
      ReadDocument<MeshNameDocument>(meshNames, "mesh name", log).MeshNames);
}

std::string StructureRelationData::KeyOf(std::string_view name, std::string_view kind) {
  std::string key(kind);
  // The separator keeps pairs apart that would otherwise join to the same text, such as kind "a"
  // with name "bc" and kind "ab" with name "c".
  key += '\x1f';
  key += name;
  return key;
}

const std::vector<std::string>& StructureRelationData::GetTargets(std::string_view name, std::string_view kind) const {
  auto found = targets_.find(KeyOf(name, kind));
  return found == targets_.end() ? kNone : found->second;
}

std::vector<std::string> StructureRelationData::GetSources(std::string_view name, std::string_view kind) const {
  auto found = sources_.find(KeyOf(name, kind));
  return found == sources_.end() ? std::vector<std::string>() : found->second;
}

std::string StructureRelationData::StripCopyMarkers(std::string_view name) {
  return std::string(StructureNameDecorations::StripDecorations(engine::text::TrimView(name), false));
}

StructureRecordPtr StructureRelationData::FindForObjectName(std::string_view objectName) const {
  std::string name = StripCopyMarkers(objectName);
  if (auto record = Find(name)) return record;
  // An alias whose structure is not in the catalogue does not end the search; the side suffix is
  // still tried.
  if (auto alias = meshNames_.find(name); alias != meshNames_.end()) {
    if (auto record = Find(alias->second)) return record;
  }
  // The suffix matches in any letter case and is cut by length. The mirrored name is looked up in
  // the catalogue only, not among the mesh names.
  if (engine::text::EndsWith(name, StructureNameText::kLeftSuffix, engine::text::StringComparison::OrdinalIgnoreCase)) {
    return Find(name.substr(0, name.size() - StructureNameText::kLeftSuffix.size()) +
                std::string(StructureNameText::kRightSuffix));
  }
  return nullptr;
}

int StructureRelationData::BindStructureObjects(engine::GameObject& root) const {
  int bound = 0;
  for (const auto& transform : root.GetComponentsInChildren<engine::Transform>(true)) {
    auto object = transform->GetGameObject();
    // A component already there is left alone, even with a null record, so a second run over the
    // same branch counts only newly bound objects.
    if (!object || object->GetComponent<StructureInfoComponent>()) continue;
    if (auto record = FindForObjectName(object->GetName())) {
      object->AddComponent<StructureInfoComponent>(std::move(record));
      ++bound;
    }
  }
  return bound;
}

}  // namespace velmora
