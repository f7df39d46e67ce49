#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace engine {

// A package of a catalogue document (see ContentCatalog for the format).
struct ContentPackageRecord {
  std::string Name;
  std::string Url;
  std::int64_t Size = 0;
  std::string Hash;
};
VELMORA_JSON_RECORD(ContentPackageRecord, Name, Url, Size, Hash)

// An entry of a catalogue document.
struct ContentEntryRecord {
  std::string Address;
  std::vector<std::string> Labels;
  std::string Type;
  std::string Provider = "local";
  std::string InternalId;
  std::vector<std::string> Dependencies;
};
VELMORA_JSON_RECORD(ContentEntryRecord, Address, Labels, Type, Provider, InternalId, Dependencies)

// A content catalogue document.
struct ContentCatalogRecord {
  std::string Version;
  std::vector<ContentPackageRecord> Packages;
  std::vector<ContentEntryRecord> Entries;
};
VELMORA_JSON_RECORD(ContentCatalogRecord, Version, Packages, Entries)

}  // namespace engine
