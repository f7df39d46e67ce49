#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// One group of the search configuration: the content id a result of the
// group opens, and the item keys (structure names) that belong to it. A
// missing item list stays none (it sorts after every listed group).
struct SearchConfigEntry {
  std::string GroupKey;
  std::optional<std::vector<std::string>> Items;
};
VELMORA_JSON_RECORD(SearchConfigEntry, (GroupKey, "key"), (Items, "items"))

// The search configuration (assets/search/config.json): the groups in file order.
struct SearchConfig {
  std::optional<std::vector<SearchConfigEntry>> Entries;
};
VELMORA_JSON_RECORD(SearchConfig, (Entries, "entries"))

// One searchable item of a name index: the display name in the file's
// language, the item key and the structure's type word (carried in the
// files; no search reads it).
struct SearchIndexEntry {
  std::string Name;
  std::string Key;
  std::string Type;
};
VELMORA_JSON_RECORD(SearchIndexEntry, (Name, "name"), (Key, "key"), (Type, "type"))

// The name index of one content module in one language.
struct SearchIndex {
  std::optional<std::vector<SearchIndexEntry>> Entries;
};
VELMORA_JSON_RECORD(SearchIndex, (Entries, "entries"))

}  // namespace velmora
