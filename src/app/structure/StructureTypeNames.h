#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/structure/StructureType.h"

namespace velmora {

// The structure type vocabulary: a structure's type text is a comma-separated
// list whose first entry is its type word ("Muscle, skeletal"). Every value
// 1..27 has one canonical name; TryParseStructureType knows 29 texts: the
// canonical names except that of Tissue, which is accepted only as
// "softtissue", plus the aliases "muscles" (Muscle) and "veins" (Vein).
class StructureTypeNames {
 public:
  // The first entry of a type text, trimmed and lower-cased; "" when blank.
  static std::string GetStructureTypeToken(std::string_view typeText);
  static bool TryParseStructureType(std::string_view token, StructureType& type);
  // "" for None and for values outside 1..27.
  static std::string StructureTypeToName(StructureType type);
  static bool IsStructureType(std::string_view typeText, StructureType type);
  static bool IsStructureTypeIn(std::string_view typeText, std::span<const StructureType> types);
  static bool IsStructureTypeIn(std::string_view typeText, std::initializer_list<StructureType> types) {
    return IsStructureTypeIn(typeText, std::span<const StructureType>(types.begin(), types.size()));
  }
  static bool IsGroupStructureType(StructureType type);
  // The nervous-system types: 2, 7, 8, 9, 10, 13, 19, 22, 23 and 27.
  static bool StructureTypeFlags(StructureType type);
  static std::string TrimLower(std::string_view text);

  // Canonical names of 3, 4, 12, 19, 1, 26, 5, 20, 15, 16, 17, 24, 14, 11:
  // the order in which a free set of types is written.
  static const std::vector<std::string>& CanonicalTypeOrder();
  // Canonical names of 3, 4, 12, 15, 16, 17, 1, 26, 20.
  static const std::vector<std::string>& ShortTypeOrder();
  // Canonical names of 3, 4, 12 and the alias of 12.
  static const std::vector<std::string>& SkeletalMuscleTypeNames();
};

}  // namespace velmora
