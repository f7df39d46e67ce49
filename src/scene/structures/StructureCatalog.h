#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene/structures/StructureRecord.h"
#include "ui/localization/IStructureNameSource.h"

namespace velmora {

using StructureRecordPtr = std::shared_ptr<const StructureRecord>;

// The records of every structure of the model, by name and by id. The
// catalogue is built once and never changes; records are shared with the
// components that refer to them. It is also where the localization service
// finds the structures' localized names (by name key) and descriptions (by
// description key).
class StructureCatalog : public IStructureNameSource {
 public:
  // The first record of a name (and of an id) wins; records without a name
  // are left out. An empty id is filled as "<type word>_<name>".
  explicit StructureCatalog(std::vector<StructureRecord> records = {});
  virtual ~StructureCatalog() = default;

  // The id filled in for a record whose data has none: "<type word>_<name>".
  static std::string DefaultId(const StructureRecord& record);
  // The record of a structure name, else of an id; null for anything else.
  StructureRecordPtr Find(std::string_view nameOrId) const;
  // The records of those names that have one, in the order asked.
  std::vector<StructureRecordPtr> FindMany(std::span<const std::string> names) const;
  // Every record in catalogue order.
  std::vector<StructureRecordPtr> AllRecords() const { return records_; }
  std::size_t Count() const { return records_.size(); }

  std::optional<LocalizedTextPair> FindStructureNames(std::string_view key) override;

 private:
  std::vector<StructureRecordPtr> records_;
  std::unordered_map<std::string, StructureRecordPtr> byName_;
  std::unordered_map<std::string, StructureRecordPtr> byId_;
  std::unordered_map<std::string, StructureRecordPtr> byNameKey_;
  std::unordered_map<std::string, StructureRecordPtr> byDescriptionKey_;
};

}  // namespace velmora
