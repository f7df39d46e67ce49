/*
 * Splits an asset text into label and key, joins them into a lookup address, and decides by name
 * suffix whether a template fits the requested side.
 */
#include "scene/assets/AssetKeyText.h"

#include "app/structure/StructureNameText.h"
#include "engine/core/Text.h"

namespace velmora {

AssetKeyText AssetKeyText::Parse(std::string_view text) {
  AssetKeyText parsed;
  auto colon = text.find(kSeparator);
  if (colon == std::string_view::npos) {
    parsed.label = std::string(text);
    return parsed;
  }
  parsed.label = std::string(text.substr(0, colon));
  // Later colons stay in the key: "a:b:c" gives label "a" and key "b:c".
  parsed.key = std::string(text.substr(colon + 1));
  parsed.hasKey = true;
  return parsed;
}

std::string AssetKeyText::Address() const {
  return hasKey ? label + std::string(kAddressSeparator) + key : label;
}

// Suffixes are compared without regard to case, but the key must be exactly "left" or "right".
// With "left", a name with the right suffix is refused; an empty key accepts every name.
bool AssetKeyText::MatchesSide(std::string_view name, std::string_view key) {
  using engine::text::StringComparison;
  auto trimmed = engine::text::TrimView(name);
  bool left = engine::text::EndsWith(trimmed, StructureNameText::kLeftSuffix, StringComparison::OrdinalIgnoreCase);
  bool right = engine::text::EndsWith(trimmed, StructureNameText::kRightSuffix, StringComparison::OrdinalIgnoreCase);
  if (!left && !right) return true;
  if (key == kLeftSide) return left;
  if (key == kRightSide) return right;
  return true;
}

}  // namespace velmora
