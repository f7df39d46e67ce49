#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRecord.h"
#include "scene/names/StructureNameTables.h"
#include "scene/structures/IStructureRelationData.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// The three relation texts of the model (JSON, names read ignoring case):
//   structures  { "Structures": [ <StructureRecord>, ... ] }
//   relations   { "Relations": [ { "Name": "Deltoid.lt", "Kind": "origin",
//                                  "Targets": ["Clavicle.lt", "Scapula.lt"] }, ... ] }
//               (entries of one name and kind add up, in order)
//   mesh names  { "MeshNames": [ { "Mesh": "Atlas", "Structure": "Cervical vertebra C1" }, ... ] }
//               (other names under which a model may carry a structure's object)
struct StructureListDocument {
  std::vector<StructureRecord> Structures;
};
VELMORA_JSON_RECORD(StructureListDocument, Structures)

struct RelationEntry {
  std::string Name;
  std::string Kind;
  std::vector<std::string> Targets;
};
VELMORA_JSON_RECORD(RelationEntry, Name, Kind, Targets)

struct RelationDocument {
  std::vector<RelationEntry> Relations;
};
VELMORA_JSON_RECORD(RelationDocument, Relations)

struct MeshNameEntry {
  std::string Mesh;
  std::string Structure;
};
VELMORA_JSON_RECORD(MeshNameEntry, Mesh, Structure)

struct MeshNameDocument {
  std::vector<MeshNameEntry> MeshNames;
};
VELMORA_JSON_RECORD(MeshNameDocument, MeshNames)

// The structure catalogue together with the relations between structures
// and the parsing of scene object names into catalogue records. Built once
// from the relation texts; never changes afterwards.
class StructureRelationData : public StructureCatalog, public IStructureRelationData {
 public:
  // Resource paths of the built-in relation texts.
  static constexpr std::string_view kStructuresPath = "scene/structures";
  static constexpr std::string_view kRelationsPath = "scene/relations";
  static constexpr std::string_view kMeshNamesPath = "scene/mesh_names";

  StructureRelationData(std::vector<StructureRecord> records, std::vector<RelationEntry> relations,
                        std::vector<MeshNameEntry> meshNames = {});

  // Reads the three texts; records get their localized names and
  // descriptions from the name tables. A text that is blank, or is not a
  // document of its kind, counts as empty (the latter logged as an error).
  static std::shared_ptr<StructureRelationData> FromTexts(std::string_view structures, std::string_view relations,
                                                          std::string_view meshNames, const StructureNameTables& names,
                                                          ILogService* log);

  const std::vector<std::string>& GetTargets(std::string_view name, std::string_view kind) const override;
  std::vector<std::string> GetSources(std::string_view name, std::string_view kind) const override;

  // The record of a scene object by its engine name: the name without copy
  // markers, else the structure a mesh name stands for, else the name with
  // its left side suffix replaced by the right one.
  StructureRecordPtr FindForObjectName(std::string_view objectName) const;
  // Gives every object of the branch (inactive ones too) that has a record
  // and no structure component yet a StructureInfoComponent with its
  // record; answers how many it gave one.
  int BindStructureObjects(engine::GameObject& root) const;

  // "Humerus.lt(Clone)", "Humerus.lt (2)" and "Humerus.lt.001" give "Humerus.lt".
  static std::string StripCopyMarkers(std::string_view name);

 private:
  // Keyed by kind and name (KeyOf).
  static std::string KeyOf(std::string_view name, std::string_view kind);
  std::unordered_map<std::string, std::vector<std::string>> targets_;
  std::unordered_map<std::string, std::vector<std::string>> sources_;
  std::unordered_map<std::string, std::string> meshNames_;
};

}  // namespace velmora
