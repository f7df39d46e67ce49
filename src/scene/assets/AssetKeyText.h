#pragma once

#include <string>
#include <string_view>

namespace velmora {

// An asset text of the batch loader: 'label:key' (split at the first ':'),
// or a bare label. Its lookup address is the label, or label, '_' and key
// ("bone_upperlimb:left" is looked up as "bone_upperlimb_left"); when that
// finds nothing, the label alone is tried once more.
struct AssetKeyText {
  static constexpr char kSeparator = ':';
  static constexpr std::string_view kAddressSeparator = "_";
  // The side request words of a key: only templates of that side pass.
  static constexpr std::string_view kLeftSide = "left";
  static constexpr std::string_view kRightSide = "right";

  std::string label;
  std::string key;
  bool hasKey = false;

  static AssetKeyText Parse(std::string_view text);
  std::string Address() const;
  // Whether a failed lookup of the address is retried with the label.
  bool RetriesWithLabel() const { return hasKey && Address() != label; }

  // Whether a template of this name belongs to the side the key asks for:
  // names without a side suffix always do; a sided one only for its own
  // side word, or for a key that is neither side word.
  static bool MatchesSide(std::string_view name, std::string_view key);
};

}  // namespace velmora
