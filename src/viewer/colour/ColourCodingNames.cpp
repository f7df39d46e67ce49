/*
 * Turns type texts and object names into group keys, and names into hashes. GroupKeysOf sends
 * catalogue parts and guesses alike through NormaliseGroupKey, so both sources spell a group the
 * same way. NormaliseForHash expects such a key to choose what to strip, and its result is meant
 * for StringHash. Nothing here keeps state between calls.
 */
#include "viewer/colour/ColourCodingNames.h"

#include <array>

#include "engine/core/Text.h"

namespace velmora::ColourCodingNames {

namespace {

using engine::text::Contains;
using engine::text::StartsWith;

// Type-text markers of the groups, and whole type texts that stand for one.
constexpr std::string_view kMuscleMarker = "muscle";
// Does not contain "muscle", so the marker test misses it and it needs a whole-text match.
constexpr std::string_view kMuscleAlias = "musculature";
constexpr std::array<std::string_view, 3> kNerveMarkers = {"nerve", "plexus", "ganglion"};
// Cut short to cover "artery", "arteries" and "arterial" alike.
constexpr std::string_view kArteryMarker = "arter";
constexpr std::string_view kArteryAlias = "vessels";

// Name markers used when no record gives a type (on lower-cased names).
constexpr std::array<std::string_view, 2> kMuscleNamePrefixes = {"m. ", "musculus "};
constexpr std::string_view kMuscleNameText = " muscle";
constexpr std::array<std::string_view, 2> kNerveNamePrefixes = {"n. ", "nervus "};
constexpr std::string_view kArteryNamePrefix = "a. ";

// Texts removed from names before hashing.
constexpr std::array<std::string_view, 3> kBoneTexts = {" bones", " bone", "bone "};
constexpr std::array<std::string_view, 2> kVeinTexts = {" veins", " vein"};
constexpr std::array<std::string_view, 2> kSideSuffixes = {".lt", ".rt"};

// Removes the texts in array order, so a longer text must stand before its own beginning: taking "
// bone" out first would turn "Hip bones" into "Hips".
template <std::size_t N>
void RemoveAll(std::string& name, const std::array<std::string_view, N>& texts) {
  for (auto text : texts) name = engine::text::Replace(name, text, "");
}

std::string GuessFromName(std::string_view objectName) {
  std::string lower = engine::text::ToLower(objectName);
  auto startsWithAny = [&](const auto& prefixes) {
    for (auto prefix : prefixes) {
      if (StartsWith(lower, prefix)) return true;
    }
    return false;
  };
  if (startsWithAny(kMuscleNamePrefixes) || Contains(lower, kMuscleNameText)) return std::string(kMuscleKey);
  // Picks "plexus" by its index, so reordering kNerveMarkers changes this test. The other nerve
  // markers are not looked for in names.
  if (startsWithAny(kNerveNamePrefixes) || Contains(lower, kNerveMarkers[1])) return std::string(kNerveKey);
  if (StartsWith(lower, kArteryNamePrefix) || Contains(lower, kArteryMarker)) return std::string(kArteryKey);
  return {};
}

}  // namespace

std::uint32_t StringHash(std::string_view text) {
  std::u16string units = engine::text::ToUtf16(text);
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  // Even positions feed h1 and odd ones h2, up to the end or the first zero unit. For "ab", h1 =
  // 177573 ^ 97 = 177604 and h2 = 177573 ^ 98 = 177607; for "a" alone h2 stays 5381. Unsigned
  // arithmetic wraps at 32 bits.
  for (std::size_t i = 0; i < units.size(); i += 2) {
    if (units[i] == 0) break;
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return h1 + h2 * 1566083941u;
}

std::string NormaliseGroupKey(std::string_view text) {
  std::string t = engine::text::ToLower(engine::text::TrimView(text));
  if (t.empty()) return t;
  // Bone counts only at the start of the text, the markers below anywhere in it. The first match
  // wins, so a text naming both a muscle and an artery is a muscle.
  if (StartsWith(t, kBoneKey)) return std::string(kBoneKey);
  if (Contains(t, kMuscleMarker)) return std::string(kMuscleKey);
  for (auto marker : kNerveMarkers) {
    if (Contains(t, marker)) return std::string(kNerveKey);
  }
  if (Contains(t, kArteryMarker)) return std::string(kArteryKey);
  if (t == kMuscleAlias) return std::string(kMuscleKey);
  if (t == kArteryAlias) return std::string(kArteryKey);
  // No marker leads to kVeinKey; the word "vein" equals it by passing through unchanged.
  return t;
}

std::vector<std::string> GroupKeysOf(const StructureCatalog& catalog, std::string_view objectName) {
  std::vector<std::string> keys;
  auto record = catalog.Find(objectName);
  // A type text that is not blank decides alone: "Muscles, Nerve" gives muscle and nerve, and one
  // made only of commas gives no keys, without a guess from the name.
  if (record && !engine::text::IsBlank(record->Type)) {
    for (const auto& part : engine::text::Split(record->Type, ',')) {
      std::string key = NormaliseGroupKey(part);
      if (!key.empty()) keys.push_back(std::move(key));
    }
    return keys;
  }
  std::string guess = NormaliseGroupKey(GuessFromName(objectName));
  if (!guess.empty()) keys.push_back(std::move(guess));
  return keys;
}

std::string NormaliseForHash(std::string_view name, std::string_view groupKey) {
  std::string result(name);
  if (groupKey == kBoneKey) {
    RemoveAll(result, kBoneTexts);
  } else if (groupKey == kVeinKey) {
    RemoveAll(result, kVeinTexts);
  } else if (groupKey == kMuscleKey || groupKey == kMuscleAlias) {
    RemoveAll(result, kMuscleNamePrefixes);
    result = engine::text::Replace(result, kMuscleNameText, "");
  }
  // Runs for every group, so both sides of a pair get one hash: "Biceps muscle.lt" and "Biceps
  // muscle.rt" with the muscle key both become "Biceps".
  RemoveAll(result, kSideSuffixes);
  return result;
}

}  // namespace velmora::ColourCodingNames
