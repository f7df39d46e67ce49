#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/structure/StructureType.h"

namespace velmora {

// Structure names and region keys may end in a side suffix ("Humerus.lt",
// "upperlimb.rt"); structure names never contain '_', which separates the
// pieces of a content id. Normalising trims, lower-cases and strips one
// suffix. The six base-variant names are the known body-region keys: the
// default "body", the limbs "upperlimb" and "lowerlimb" (paired: they have
// a left and a right side), "head", "trunk" and "neck".
class StructureNameText {
 public:
  static constexpr std::string_view kLeftSuffix = ".lt";
  static constexpr std::string_view kRightSuffix = ".rt";

  static bool HasVariantSuffix(std::string_view name);
  static std::string NormalizeVariantName(std::string_view name);
  // The normalised name when it is a base-variant name, else "body".
  static std::string GetBaseVariantOrDefault(std::string_view name);
  // Whether the normalised name is "upperlimb" or "lowerlimb".
  static bool IsPairedVariantName(std::string_view name);
  // "" for None and values outside 1..6.
  static std::string BaseVariantToName(BaseVariant variant);
  static bool TryParseBaseVariant(std::string_view name, BaseVariant& variant);

  // Names of UpperLimb, Head, LowerLimb, Trunk.
  static const std::vector<std::string>& BodyPartVariantNames();
  // Names of UpperLimb, Head, LowerLimb, Trunk, Neck.
  static const std::vector<std::string>& NonDefaultVariantNames();
  // Names of UpperLimb and LowerLimb.
  static const std::vector<std::string>& PairedVariantNames();
};

}  // namespace velmora
