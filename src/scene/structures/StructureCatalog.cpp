#include "scene/structures/StructureCatalog.h"

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"

namespace velmora {

StructureCatalog::StructureCatalog(std::vector<StructureRecord> records) {
  records_.reserve(records.size());
  for (auto& record : records) {
    if (engine::text::IsBlank(record.Name)) continue;
    if (record.Id.empty()) record.Id = StructureTypeNames::GetStructureTypeToken(record.Type) + "_" + record.Name;
    auto shared = std::make_shared<const StructureRecord>(std::move(record));
    if (!byName_.emplace(shared->Name, shared).second) continue;
    byId_.emplace(shared->Id, shared);
    records_.push_back(std::move(shared));
  }
}

StructureRecordPtr StructureCatalog::Find(std::string_view nameOrId) const {
  std::string key(nameOrId);
  if (auto found = byName_.find(key); found != byName_.end()) return found->second;
  if (auto found = byId_.find(key); found != byId_.end()) return found->second;
  return nullptr;
}

std::vector<StructureRecordPtr> StructureCatalog::FindMany(std::span<const std::string> names) const {
  std::vector<StructureRecordPtr> found;
  for (const auto& name : names) {
    if (auto record = Find(name)) found.push_back(std::move(record));
  }
  return found;
}

}  // namespace velmora
