/*
 * Finds the content item that belongs to a scene object and opens it through the loading screen.
 * Construction turns two JSON texts into a name table and a set of known ids, both matched without
 * regard to case. A lookup goes from the object to its structure record, then tries the name key,
 * the type word and the group until one gives an id. Asking whether content can be opened and
 * opening it use the same lookup, so both reach the same answer from the same state.
 */
#include "scene/info/StructureInfoLoader.h"

#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "scene/structures/StructureInfoComponent.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora {

namespace {

using engine::text::StringComparison;

// Names is optional so that an entry without a list can be told apart and skipped when the table
// is built.
struct ContentNameEntry {
  std::string ContentId;
  std::optional<std::vector<std::string>> Names;
};
VELMORA_JSON_RECORD(ContentNameEntry, ContentId, Names)

struct ContentNameDocument {
  std::vector<ContentNameEntry> Contents;
};
VELMORA_JSON_RECORD(ContentNameDocument, Contents)

struct SearchConfigEntry {
  std::string key;
};
VELMORA_JSON_RECORD(SearchConfigEntry, key)

struct SearchConfigDocument {
  std::vector<SearchConfigEntry> entries;
};
VELMORA_JSON_RECORD(SearchConfigDocument, entries)

std::string TextOf(std::string_view path) {
  auto asset = engine::Resources::LoadText(path);
  return asset ? asset->Text() : std::string();
}

// Blank text and text that fails to parse both come back as nullopt, which the callers turn into
// an empty table instead of an error.
template <class Document>
std::optional<Document> Read(std::string_view document) {
  if (engine::text::IsBlank(document)) return std::nullopt;
  return engine::json::TryDeserialize<Document>(document);
}

}  // namespace

// The two table loaders are static, so they can run here as arguments, before any member of the
// object exists.
StructureInfoLoader::StructureInfoLoader(std::shared_ptr<StructureCatalog> catalog,
                                         std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<IRegionKeyState> keyState)
    : StructureInfoLoader(std::move(catalog), std::move(navigation), std::move(keyState), LoadContentNameTable(),
                          LoadKnownContentIds()) {}

StructureInfoLoader::StructureInfoLoader(std::shared_ptr<StructureCatalog> catalog,
                                         std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<IRegionKeyState> keyState, NameTable contentNames,
                                         IdSet knownIds)
    : catalog_(std::move(catalog)),
      navigation_(std::move(navigation)),
      keyState_(std::move(keyState)),
      contentNames_(std::move(contentNames)),
      knownIds_(std::move(knownIds)) {}

StructureInfoLoader::NameTable StructureInfoLoader::LoadContentNameTable(std::string_view document) {
  NameTable table;
  auto parsed = Read<ContentNameDocument>(document);
  if (!parsed) return table;
  for (const auto& entry : parsed->Contents) {
    if (engine::text::IsBlank(entry.ContentId) || !entry.Names) continue;
    std::string id = engine::text::Trim(entry.ContentId);
    for (const auto& name : *entry.Names) {
      if (engine::text::IsBlank(name)) continue;
      // emplace leaves an existing name alone. If "Heart" is listed under one id and "heart" later
      // under another, the first id stays, because the table ignores case.
      table.emplace(engine::text::Trim(name), id);
    }
  }
  return table;
}

StructureInfoLoader::IdSet StructureInfoLoader::LoadKnownContentIds(std::string_view document) {
  IdSet ids;
  auto parsed = Read<SearchConfigDocument>(document);
  if (!parsed) return ids;
  for (const auto& entry : parsed->entries) {
    if (!engine::text::IsBlank(entry.key)) ids.insert(engine::text::Trim(entry.key));
  }
  return ids;
}

StructureInfoLoader::NameTable StructureInfoLoader::LoadContentNameTable() {
  return LoadContentNameTable(TextOf(kContentNamesPath));
}

StructureInfoLoader::IdSet StructureInfoLoader::LoadKnownContentIds() {
  return LoadKnownContentIds(TextOf(kSearchConfigPath));
}

std::string StructureInfoLoader::StripSideSuffix(std::string_view text) {
  std::string trimmed = engine::text::Trim(text);
  if (!StructureNameText::HasVariantSuffix(trimmed)) return trimmed;
  // The cut has the length of kLeftSuffix whichever ending matched, so the endings
  // HasVariantSuffix accepts must share that length. The second trim drops space left before the
  // ending.
  return engine::text::TrimEnd(std::string_view(trimmed).substr(0, trimmed.size() - StructureNameText::kLeftSuffix.size()));
}

// A record component on the object decides the result by itself, even when its record is null; the
// catalog is searched by object name only when there is no such component.
StructureRecordPtr StructureInfoLoader::GetStructureRecord(const engine::GameObject& object) {
  if (auto component = object.GetComponent<StructureInfoComponent>()) return component->Record();
  return catalog_->Find(object.GetName());
}

std::optional<std::string> StructureInfoLoader::ResolveContentId(const StructureRecord* record) {
  if (!record) return std::nullopt;
  // Trims the name as the table builder did, so that both sides compare equal. A blank id,
  // possible in a table passed to the constructor, counts as no match.
  auto mapped = [&](std::string_view name) -> std::optional<std::string> {
    auto found = contentNames_.find(engine::text::Trim(name));
    if (found == contentNames_.end() || engine::text::IsBlank(found->second)) return std::nullopt;
    return found->second;
  };
  if (!engine::text::IsBlank(record->NameKey)) {
    if (auto id = mapped(record->NameKey)) return id;
  }
  // The first token with a word of its own decides; unparsed tokens and other types are passed
  // over. If that word has no id in the table, later tokens are not tried and the lookup goes on
  // to the group.
  std::string_view typeWord;
  for (const auto& token : engine::text::Split(record->Type, ',')) {
    StructureType type = StructureType::None;
    if (!StructureTypeNames::TryParseStructureType(token, type)) continue;
    if (type == StructureType::Organ) {
      typeWord = kOrganWord;
    } else if (type == StructureType::System || type == StructureType::Group || type == StructureType::Region) {
      typeWord = kGroupWord;
    } else if (type == StructureType::Cartilage) {
      typeWord = kCartilageWord;
    } else {
      continue;
    }
    break;
  }
  if (!typeWord.empty()) {
    if (auto id = mapped(typeWord)) return id;
  }
  // Trimming and ignoring case make " None " count as the excluded group as well.
  if (engine::text::IsBlank(record->Group) || engine::text::EqualsIgnoreCase(engine::text::Trim(record->Group), kNeverMappingGroup)) {
    return std::nullopt;
  }
  std::string group = StripSideSuffix(record->Group);
  // A group made up of nothing but a side ending would otherwise be looked up as the bare suffix.
  if (group.empty()) return std::nullopt;
  group += kGroupSuffix;
  // The group "bone" becomes "bone_system". The set ignores case but the built text is returned,
  // so "Bone" gives "Bone_system" even if the set spells it in lower case.
  if (knownIds_.contains(group)) return group;
  return std::nullopt;
}

bool StructureInfoLoader::CanOpenContent(const engine::GameObject& object) {
  auto id = ResolveContentId(GetStructureRecord(object).get());
  return id && !id->empty();
}

engine::Task<void> StructureInfoLoader::OpenContentForAsync(std::shared_ptr<engine::GameObject> object) {
  auto id = ResolveContentId(GetStructureRecord(*object).get());
  if (!id || id->empty()) co_return;
  // Read before navigation starts, so that it holds the id from before this open. Nothing is
  // remembered when the structure has no content, since the method has returned by then.
  previousContentId_ = keyState_->ContentId();
  // The content id, then the flags at the third, fourth, fifth and seventh places.
  navigation_->Open<LoadingScreenView>({std::any(*id), std::any(), std::any(true), std::any(true),
                                               std::any(true), std::any(), std::any(true)});
}

}  // namespace velmora
