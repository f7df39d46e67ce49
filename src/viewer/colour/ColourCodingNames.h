#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/structures/StructureCatalog.h"

namespace velmora {

// The texts behind colour coding: structure groups from type texts and
// object names, the name normalisation before hashing, and the string hash
// that gives a structure its base colour.
namespace ColourCodingNames {

// Group keys.
inline constexpr std::string_view kMuscleKey = "muscle";
inline constexpr std::string_view kNerveKey = "nerve";
inline constexpr std::string_view kArteryKey = "artery";
inline constexpr std::string_view kBoneKey = "bone";
inline constexpr std::string_view kVeinKey = "vein";

// The 32-bit hash of a text's UTF-16 code units (two interleaved
// multiply-xor chains from 5381, joined as h1 + h2 * 1566083941); the same
// text gives the same hash on every run.
std::uint32_t StringHash(std::string_view text);

// The group key of one type word (or whole type text): trimmed and
// lower-cased, then mapped onto a group by its markers; an unknown word is
// its own key; empty for a blank text.
std::string NormaliseGroupKey(std::string_view text);
// The group keys of a structure object: from its catalogue record's
// comma-separated type text (in order, duplicates kept), else at most one
// guessed from the object's name.
std::vector<std::string> GroupKeysOf(const StructureCatalog& catalog, std::string_view objectName);
// The name with the texts its group shares removed (all occurrences,
// case-sensitive), so that names differing only by them hash alike.
std::string NormaliseForHash(std::string_view name, std::string_view groupKey);

}  // namespace ColourCodingNames

}  // namespace velmora
