#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The body-region keys of content ids. The six known keys are the
// base-variant names of StructureNameText: the default key "body", the four
// prefix keys that have step tables of their own, ranked first to fourth
// ("upperlimb", "lowerlimb", "trunk", "head"), and one further known key
// ("neck") without a table. A key that starts with a prefix key
// ("upperlimbhand") belongs to it.
struct RegionKeys {
  static std::string Default();
  // The prefix keys in rank order.
  static const std::vector<std::string>& PrefixKeys();
  // The known key that has no step table.
  static std::string FurtherKnownKey();

  // Whether a key, normalised (trimmed, lower-cased, one side marker
  // removed), is one of the six known keys.
  static bool IsKnown(std::string_view key);
  // The normalised key when it is known, else the default key.
  static std::string KnownForm(std::string_view key);
};

}  // namespace velmora
