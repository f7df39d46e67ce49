#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// One file of a localization dictionary (one table in one language):
//   { "entries": [ { "key": "status.button", "text": "OK" }, ... ] }
// The text-key map (layout texts to keys) has the same shape.
struct JsonDictionaryEntry {
  std::string Key;
  std::string Text;
};
VELMORA_JSON_RECORD(JsonDictionaryEntry, Key, Text)

struct JsonDictionaryDocument {
  std::vector<JsonDictionaryEntry> Entries;
};
VELMORA_JSON_RECORD(JsonDictionaryDocument, Entries)

}  // namespace velmora
