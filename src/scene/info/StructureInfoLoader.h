#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/Text.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/navigation/INavigationService.h"

namespace velmora {

// Which content item belongs to a picked structure, and opening it through
// the loading screen. Two built-in texts say which content ids exist:
//   content names  { "Contents": [ { "ContentId": "organ_artery_vein_trunk",
//                                    "Names": ["Heart", "organs"] }, ... ] }
//                  (structure name keys and type words; the first id of a name wins)
//   search config  { "entries": [ { "key": "bone_system", "items": [...] }, ... ] }
//                  (only the keys are read here: the known content ids)
// A structure's content is, in this order: the content of its name key; the
// content of its type word ("organs", "groups", "cartilages"); its group
// (the side ending removed) with the suffix "_system" when that is a known
// content id. The group "none" never maps.
class StructureInfoLoader {
 public:
  static constexpr std::string_view kContentNamesPath = "scene/content_names";
  static constexpr std::string_view kSearchConfigPath = "search/config";
  static constexpr std::string_view kOrganWord = "organs";
  static constexpr std::string_view kGroupWord = "groups";
  static constexpr std::string_view kCartilageWord = "cartilages";
  static constexpr std::string_view kNeverMappingGroup = "none";
  static constexpr std::string_view kGroupSuffix = "_system";

  using NameTable = std::unordered_map<std::string, std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;
  using IdSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  using Deps = engine::Inject<StructureCatalog, INavigationService, IRegionKeyState>;
  StructureInfoLoader(std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<INavigationService> navigation,
                      std::shared_ptr<IRegionKeyState> keyState);
  // With the tables given instead of the built-in texts.
  StructureInfoLoader(std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<INavigationService> navigation,
                      std::shared_ptr<IRegionKeyState> keyState, NameTable contentNames, IdSet knownIds);

  bool CanOpenContent(const engine::GameObject& object);
  // Opens the structure's content through the loading screen, remembering
  // the content loaded now; nothing when the structure has none.
  engine::Task<void> OpenContentForAsync(std::shared_ptr<engine::GameObject> object);
  StructureRecordPtr GetStructureRecord(const engine::GameObject& object);
  std::optional<std::string> ResolveContentId(const StructureRecord* record);

  // The content id remembered at the last open (none before the first).
  const std::optional<std::string>& PreviousContentId() const { return previousContentId_; }
  void ClearPreviousContentId() { previousContentId_.reset(); }

  // Blank, unreadable or missing texts give empty tables.
  static NameTable LoadContentNameTable(std::string_view document);
  static IdSet LoadKnownContentIds(std::string_view document);
  static NameTable LoadContentNameTable();
  static IdSet LoadKnownContentIds();
  static std::string StripSideSuffix(std::string_view text);

 private:
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<IRegionKeyState> keyState_;
  NameTable contentNames_;
  IdSet knownIds_;
  std::optional<std::string> previousContentId_;
};

}  // namespace velmora
