/*
 * Derives the region keys from the base variants of StructureNameText, so their spelling and
 * parsing share one source.
 */
#include "scene/regions/RegionKeys.h"

#include "app/structure/StructureNameText.h"

namespace velmora {

std::string RegionKeys::Default() { return StructureNameText::BaseVariantToName(BaseVariant::Body); }

// The order is a contract: RebuildAnchorMap and the step tables index positions 0 to 3 directly.
const std::vector<std::string>& RegionKeys::PrefixKeys() {
  static const std::vector<std::string> keys = {
      StructureNameText::BaseVariantToName(BaseVariant::UpperLimb),
      StructureNameText::BaseVariantToName(BaseVariant::LowerLimb),
      StructureNameText::BaseVariantToName(BaseVariant::Trunk),
      StructureNameText::BaseVariantToName(BaseVariant::Head),
  };
  return keys;
}

std::string RegionKeys::FurtherKnownKey() { return StructureNameText::BaseVariantToName(BaseVariant::Neck); }

// Only the success of the parse matters here; the variant itself is dropped.
bool RegionKeys::IsKnown(std::string_view key) {
  BaseVariant variant = BaseVariant::None;
  return StructureNameText::TryParseBaseVariant(key, variant);
}

std::string RegionKeys::KnownForm(std::string_view key) { return StructureNameText::GetBaseVariantOrDefault(key); }

}  // namespace velmora
