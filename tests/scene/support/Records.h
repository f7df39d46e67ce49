/*
 * Builds structure records for tests; the With functions take a record by value and return it
 * changed, so calls nest, as in WithId(Record("Rib", "bone"), "7").
 */
#pragma once

#include <string>

#include "scene/structures/StructureRecord.h"

namespace velmora::testing {

// A structure record whose name is also its name key.
inline StructureRecord Record(std::string name, std::string type, std::string group = {}) {
  StructureRecord record;
  record.Name = std::move(name);
  // Copied from the record, because name has been moved from by now.
  record.NameKey = record.Name;
  record.Type = std::move(type);
  record.Group = std::move(group);
  return record;
}

inline StructureRecord WithNameKey(StructureRecord record, std::string nameKey) {
  record.NameKey = std::move(nameKey);
  return record;
}

inline StructureRecord WithId(StructureRecord record, std::string id) {
  record.Id = std::move(id);
  return record;
}

}  // namespace velmora::testing
