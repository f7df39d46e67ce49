/*
 * Brings names to one normal form and compares them with a fixed table of base-variant names. The
 * methods that match a name against the table call NormalizeVariantName first, so they accept any
 * letter case and either side suffix. The name lists are picked from the table by position, built
 * on first use and returned by reference.
 */
#include "app/structure/StructureNameText.h"

#include <array>

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

using engine::text::StringComparison;

// Indexed by the BaseVariant value, so the order must follow that enum; entry 0 stands for None.
constexpr std::array<std::string_view, 7> kVariantNames = {"", "body", "upperlimb", "head", "lowerlimb", "neck", "trunk"};

static_assert(StructureNameText::kLeftSuffix.size() == StructureNameText::kRightSuffix.size(),
              "normalising cuts the length of the first suffix whichever matched");

bool EndsWithSuffix(std::string_view name) {
  return engine::text::EndsWith(name, StructureNameText::kLeftSuffix, StringComparison::OrdinalIgnoreCase) ||
         engine::text::EndsWith(name, StructureNameText::kRightSuffix, StringComparison::OrdinalIgnoreCase);
}

std::vector<std::string> NamesOf(std::initializer_list<int> values) {
  std::vector<std::string> names;
  for (int value : values) names.emplace_back(kVariantNames[static_cast<std::size_t>(value)]);
  return names;
}

}  // namespace

// Tests the text as given, without trimming: "HEAD.LT" matches, but "head.lt " with a trailing
// space does not.
bool StructureNameText::HasVariantSuffix(std::string_view name) { return EndsWithSuffix(name); }

std::string StructureNameText::NormalizeVariantName(std::string_view name) {
  std::string normalized = StructureTypeNames::TrimLower(name);
  // Trimming comes first so that the suffix is at the very end: " UpperLimb.RT " becomes
  // "upperlimb.rt", then "upperlimb". Only one suffix is cut, so "head.lt.rt" gives "head.lt".
  if (EndsWithSuffix(normalized)) normalized.resize(normalized.size() - kLeftSuffix.size());
  return normalized;
}

std::string StructureNameText::GetBaseVariantOrDefault(std::string_view name) {
  std::string normalized = NormalizeVariantName(name);
  // Starts at 1 so that an empty name does not match the entry for None and falls through to
  // "body".
  for (std::size_t value = 1; value < kVariantNames.size(); ++value) {
    if (normalized == kVariantNames[value]) return normalized;
  }
  return std::string(kVariantNames[1]);
}

bool StructureNameText::IsPairedVariantName(std::string_view name) {
  std::string normalized = NormalizeVariantName(name);
  return engine::text::EqualsIgnoreCase(normalized, kVariantNames[static_cast<int>(BaseVariant::UpperLimb)]) ||
         engine::text::EqualsIgnoreCase(normalized, kVariantNames[static_cast<int>(BaseVariant::LowerLimb)]);
}

std::string StructureNameText::BaseVariantToName(BaseVariant variant) {
  int value = static_cast<int>(variant);
  if (value < 1 || value >= static_cast<int>(kVariantNames.size())) return {};
  return std::string(kVariantNames[static_cast<std::size_t>(value)]);
}

bool StructureNameText::TryParseBaseVariant(std::string_view name, BaseVariant& variant) {
  std::string normalized = NormalizeVariantName(name);
  for (std::size_t value = 1; value < kVariantNames.size(); ++value) {
    if (normalized == kVariantNames[value]) {
      variant = static_cast<BaseVariant>(value);
      return true;
    }
  }
  // The output is set on failure too, so the caller's earlier value does not survive.
  variant = BaseVariant::None;
  return false;
}

const std::vector<std::string>& StructureNameText::BodyPartVariantNames() {
  static const auto names = NamesOf({2, 3, 4, 6});
  return names;
}

const std::vector<std::string>& StructureNameText::NonDefaultVariantNames() {
  // Neck, value 5, is put last, so the first four names are in the same order as in
  // BodyPartVariantNames.
  static const auto names = NamesOf({2, 3, 4, 6, 5});
  return names;
}

const std::vector<std::string>& StructureNameText::PairedVariantNames() {
  static const auto names = NamesOf({2, 4});
  return names;
}

}  // namespace velmora
