/*
 * Maps free-form region key text to a fixed table of cumulative steps. GetSteps first reduces the
 * text to a key that has a table and then looks that table up, so unknown text still yields the
 * default table. The tables are built once, on first use, and stay constant, so the returned
 * references remain valid while the program runs.
 */
#include "scene/regions/RegionKeyNormalizer.h"

#include <initializer_list>
#include <unordered_map>

#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"
#include "scene/regions/RegionKeys.h"

namespace velmora {

namespace {

using T = StructureType;

// Each step adds the listed types to the previous step.
RegionSteps Build(std::initializer_list<std::initializer_list<T>> additions) {
  RegionSteps steps;
  RegionStep current;
  // Each step is a copy of the growing list: {{Bone}, {Ligament}} gives a step with bone, then one
  // with bone and ligament. Types in one entry, such as artery and vein, arrive together.
  for (const auto& added : additions) {
    for (T type : added) current.push_back(StructureTypeNames::StructureTypeToName(type));
    steps.push_back(current);
  }
  return steps;
}

const std::unordered_map<std::string, RegionSteps>& Tables() {
  static const auto tables = [] {
    // The head adds its nerve roots early; the limbs and the trunk add the
    // group types before the organs.
    RegionSteps head = Build({{T::Bone}, {T::Ligament}, {T::Muscle}, {T::NerveRoot}, {T::Organ}, {T::Cartilage},
                              {T::Artery, T::Vein}, {T::System}, {T::Group}, {T::Region}, {T::Fascia}, {T::Lymph},
                              {T::Skin}});
    // Twelve steps, none with nerve roots, so in these regions a search for a step holding that
    // type finds nothing.
    RegionSteps prefix = Build({{T::Bone}, {T::Ligament}, {T::Muscle}, {T::System}, {T::Group}, {T::Region},
                                {T::Organ}, {T::Cartilage}, {T::Artery, T::Vein}, {T::Fascia}, {T::Lymph}, {T::Skin}});
    RegionSteps body = Build({{T::Bone}, {T::Ligament}, {T::Muscle}, {T::System}, {T::Group}, {T::Region},
                              {T::Organ}, {T::Cartilage}, {T::NerveRoot}, {T::Artery, T::Vein}, {T::Fascia},
                              {T::Lymph}, {T::Skin}});
    // The index is the rank in PrefixKeys; reordering that list would hand the head's table to
    // another region.
    const auto& keys = RegionKeys::PrefixKeys();
    std::unordered_map<std::string, RegionSteps> map;
    map.emplace(keys[0], prefix);
    map.emplace(keys[1], prefix);
    map.emplace(keys[2], prefix);
    map.emplace(keys[3], std::move(head));
    map.emplace(RegionKeys::Default(), std::move(body));
    return map;
  }();
  return tables;
}

}  // namespace

std::string RegionKeyNormalizer::NormalizeRegionKey(std::string_view text) {
  if (engine::text::IsBlank(text)) return RegionKeys::Default();
  std::string key = StructureNameText::NormalizeVariantName(text);
  if (Tables().contains(key)) return key;
  // For example, "upperlimbhand" ends as "upperlimb", while "neck", with neither a table nor a
  // matching prefix, ends as the default key.
  for (const auto& prefix : RegionKeys::PrefixKeys()) {
    if (key.starts_with(prefix)) return prefix;
  }
  return RegionKeys::Default();
}

const RegionSteps& RegionKeyNormalizer::TableOf(std::string_view normalizedKey) {
  const auto& tables = Tables();
  auto found = tables.find(std::string(normalizedKey));
  return found == tables.end() ? tables.at(RegionKeys::Default()) : found->second;
}

const RegionSteps& RegionKeyNormalizer::GetSteps(std::string_view regionKey) const {
  return TableOf(NormalizeRegionKey(regionKey));
}

}  // namespace velmora
