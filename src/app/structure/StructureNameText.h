#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/structure/StructureType.h"

namespace velmora {

// Structure names and region keys may end in a side suffix ("humerus_lt",
// "arm_rt"). Normalising trims, lower-cases and strips one suffix; the
// normalised name of a region is one of the six base-variant names.
class StructureNameText {
 public:
  static constexpr std::string_view kLeftSuffix = "_lt";
  static constexpr std::string_view kRightSuffix = "_rt";

  static bool HasVariantSuffix(std::string_view name);
  static std::string NormalizeVariantName(std::string_view name);
  // The normalised name when it is a base-variant name, else "full".
  static std::string GetBaseVariantOrDefault(std::string_view name);
  // Whether the normalised name is "arm" or "leg".
  static bool IsPairedVariantName(std::string_view name);
  // "" for None and values outside 1..6.
  static std::string BaseVariantToName(BaseVariant variant);
  static bool TryParseBaseVariant(std::string_view name, BaseVariant& variant);

  // Names of Arm, Head, Leg, Torso.
  static const std::vector<std::string>& BodyPartVariantNames();
  // Names of Arm, Head, Leg, Torso, Pelvis.
  static const std::vector<std::string>& NonDefaultVariantNames();
  // Names of Arm and Leg.
  static const std::vector<std::string>& PairedVariantNames();
};

}  // namespace velmora
