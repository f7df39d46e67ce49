#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The map from texts written into layouts to their text keys:
//   { "entries": [ { "key": "common.close", "text": "Close" }, ... ] }
struct TextKeyMapEntry {
  std::string Key;
  std::string Text;
};
VELMORA_JSON_RECORD(TextKeyMapEntry, Key, Text)

struct TextKeyMapDocument {
  std::vector<TextKeyMapEntry> Entries;
};
VELMORA_JSON_RECORD(TextKeyMapDocument, Entries)

}  // namespace velmora
