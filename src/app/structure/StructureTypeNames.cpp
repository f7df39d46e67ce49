/*
 * Translates between the type words of content data and StructureType, and supplies fixed word
 * lists. The IsStructureType tests cut a type text to its first token and look that up among
 * canonical names and aliases, while TryParseStructureType expects a single token. The reverse
 * direction reads the canonical table alone. The lists are built once on first use, and callers
 * get references to them.
 */
#include "app/structure/StructureTypeNames.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/Text.h"

namespace velmora {

namespace {

// The highest StructureType value. When the enum grows, raise it and add a name at the matching
// index, because the value is the array index.
constexpr int kNamedTypes = 27;

// Canonical names by value (index 0 is None).
constexpr std::array<std::string_view, kNamedTypes + 1> kCanonicalNames = {
    "",          "organ",   "nerve",     "bone",     "ligament",   "artery", "gland",     "plexus",
    "ganglion",  "brain",   "spinalcord", "lymph",   "muscle",     "cranialnerve", "fascia", "system",
    "group",     "region",  "section",   "nerveroot", "vein",      "tooth",  "nucleus",   "tract",
    "skin",      "tissue",  "cartilage", "meninges",
};

constexpr std::string_view kTissueText = "softtissue";
constexpr std::string_view kMuscleAlias = "muscles";
constexpr std::string_view kVeinAlias = "veins";

// The keys are views of the constants above, which live for the whole run, so the map owns no
// text.
const std::unordered_map<std::string_view, StructureType>& AcceptedTexts() {
  static const auto texts = [] {
    std::unordered_map<std::string_view, StructureType> map;
    for (int value = 1; value <= kNamedTypes; ++value) {
      // Tissue is accepted as "softtissue" alone, added below; the word "tissue" does not parse,
      // though StructureTypeToName returns it.
      if (value == static_cast<int>(StructureType::Tissue)) continue;
      map.emplace(kCanonicalNames[static_cast<std::size_t>(value)], static_cast<StructureType>(value));
    }
    map.emplace(kTissueText, StructureType::Tissue);
    map.emplace(kMuscleAlias, StructureType::Muscle);
    map.emplace(kVeinAlias, StructureType::Vein);
    return map;
  }();
  return texts;
}

std::vector<std::string> NamesOf(std::initializer_list<int> values) {
  std::vector<std::string> names;
  for (int value : values) names.emplace_back(kCanonicalNames[static_cast<std::size_t>(value)]);
  return names;
}

}  // namespace

std::string StructureTypeNames::TrimLower(std::string_view text) {
  auto trimmed = engine::text::TrimView(text);
  return trimmed.empty() ? std::string() : engine::text::ToLower(trimmed);
}

std::string StructureTypeNames::GetStructureTypeToken(std::string_view typeText) {
  if (engine::text::IsBlank(typeText)) return {};
  // Without a comma, find gives npos and substr keeps the whole text. "Muscle, deep" gives
  // "muscle"; ",bone" gives an empty token, which does not parse as a type.
  return TrimLower(typeText.substr(0, typeText.find(',')));
}

bool StructureTypeNames::TryParseStructureType(std::string_view token, StructureType& type) {
  std::string text = TrimLower(token);
  const auto& accepted = AcceptedTexts();
  auto found = accepted.find(text);
  if (found == accepted.end()) {
    type = StructureType::None;
    return false;
  }
  type = found->second;
  return true;
}

std::string StructureTypeNames::StructureTypeToName(StructureType type) {
  int value = static_cast<int>(type);
  // Checked before indexing, because an enum variable can hold a number without an entry, such as
  // 40.
  if (value < 1 || value > kNamedTypes) return {};
  return std::string(kCanonicalNames[static_cast<std::size_t>(value)]);
}

bool StructureTypeNames::IsStructureType(std::string_view typeText, StructureType type) {
  StructureType parsed;
  // A failed parse leaves None in parsed, so the success test matters: without it an unknown word
  // would match when type is None.
  return TryParseStructureType(GetStructureTypeToken(typeText), parsed) && parsed == type;
}

bool StructureTypeNames::IsStructureTypeIn(std::string_view typeText, std::span<const StructureType> types) {
  StructureType parsed;
  if (!TryParseStructureType(GetStructureTypeToken(typeText), parsed)) return false;
  return std::find(types.begin(), types.end(), parsed) != types.end();
}

bool StructureTypeNames::IsGroupStructureType(StructureType type) {
  return type == StructureType::System || type == StructureType::Group || type == StructureType::Region ||
         type == StructureType::Section;
}

// Names its types one by one; None and a type newly added to the enum fall to the default and give
// false.
bool StructureTypeNames::StructureTypeFlags(StructureType type) {
  switch (type) {
    case StructureType::Nerve:
    case StructureType::Plexus:
    case StructureType::Ganglion:
    case StructureType::Brain:
    case StructureType::SpinalCord:
    case StructureType::CranialNerve:
    case StructureType::NerveRoot:
    case StructureType::Nucleus:
    case StructureType::Tract:
    case StructureType::Meninges: return true;
    default: return false;
  }
}

const std::vector<std::string>& StructureTypeNames::CanonicalTypeOrder() {
  // The order matters to ModuleOrder::PositionOf, which returns the index in this list: bone is 0
  // and vein is 7, and moving an entry changes those results.
  static const auto names = NamesOf({3, 4, 12, 19, 1, 26, 5, 20, 15, 16, 17, 24, 14, 11});
  return names;
}

const std::vector<std::string>& StructureTypeNames::ShortTypeOrder() {
  // Not just a cut-down canonical order: system, group and region come before organ here.
  static const auto names = NamesOf({3, 4, 12, 15, 16, 17, 1, 26, 20});
  return names;
}

const std::vector<std::string>& StructureTypeNames::SkeletalMuscleTypeNames() {
  static const auto names = [] {
    auto list = NamesOf({3, 4, 12});
    // The list holds words, not parsed types, so the alias must be in it for "muscles" to be found
    // as well as "muscle".
    list.emplace_back(kMuscleAlias);
    return list;
  }();
  return names;
}

}  // namespace velmora
