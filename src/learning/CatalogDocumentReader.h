#pragma once

#include <string_view>

#include "learning/CatalogDocument.h"

namespace velmora::learning {

// Reads a catalogue document (the cache file, the service's answer) as
// engine::json::Deserialize does, with the same answer and the same errors,
// in one walk over each entry: every property is matched to its member once
// and read at once, where the general reader walks each object twice (once
// to match names, once to read). A later property of the same name, or an
// exact name after one that only matches ignoring case, reads its member
// again from the member's default, so the outcome is the one the general
// rules give. Anything this road does not take goes to the tree reader.
class CatalogDocumentReader {
 public:
  // Throws engine::json::JsonParseError naming the member at fault.
  static CatalogDocument Read(std::string_view text);
};

}  // namespace velmora::learning
