/*
 * Builds an immutable list of shared records with four indexes over it, and answers lookups from
 * them. The constructor does all the filling; the indexes share the same record objects, and their
 * keys are case-sensitive.
 */
#include "scene/structures/StructureCatalog.h"

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"

namespace velmora {

StructureCatalog::StructureCatalog(std::vector<StructureRecord> records) {
  records_.reserve(records.size());
  for (auto& record : records) {
    if (engine::text::IsBlank(record.Name)) continue;
    // The id must be settled before the record is moved into a const object, after which it can't
    // change.
    if (record.Id.empty()) record.Id = DefaultId(record);
    auto shared = std::make_shared<const StructureRecord>(std::move(record));
    // A repeated name drops the whole record before it reaches the other indexes. A repeated id
    // does not: with X and Y both using id "7", Find("7") gives X, yet Y stays listed and findable
    // by name.
    if (!byName_.emplace(shared->Name, shared).second) continue;
    byId_.emplace(shared->Id, shared);
    if (!shared->NameKey.empty()) byNameKey_.emplace(shared->NameKey, shared);
    if (!shared->DescriptionKey.empty()) byDescriptionKey_.emplace(shared->DescriptionKey, shared);
    records_.push_back(std::move(shared));
  }
}

std::string StructureCatalog::DefaultId(const StructureRecord& record) {
  return StructureTypeNames::GetStructureTypeToken(record.Type) + "_" + record.Name;
}

StructureRecordPtr StructureCatalog::Find(std::string_view nameOrId) const {
  std::string key(nameOrId);
  if (auto found = byName_.find(key); found != byName_.end()) return found->second;
  if (auto found = byId_.find(key); found != byId_.end()) return found->second;
  return nullptr;
}

std::optional<LocalizedTextPair> StructureCatalog::FindStructureNames(std::string_view key) {
  std::string text(key);
  // A name key whose record has no names falls through to the description lookup.
  if (auto found = byNameKey_.find(text); found != byNameKey_.end() && found->second->Names) return found->second->Names;
  if (auto found = byDescriptionKey_.find(text); found != byDescriptionKey_.end()) return found->second->Descriptions;
  return std::nullopt;
}

std::vector<StructureRecordPtr> StructureCatalog::FindMany(std::span<const std::string> names) const {
  std::vector<StructureRecordPtr> found;
  for (const auto& name : names) {
    if (auto record = Find(name)) found.push_back(std::move(record));
  }
  return found;
}

}  // namespace velmora
