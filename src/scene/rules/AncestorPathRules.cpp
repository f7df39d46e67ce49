/*
 * Selects by type which records a rule covers, and by name key where their upward path ends.
 */
#include "scene/rules/AncestorPathRules.h"

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

// Looks at the name key, not at the record's type: a gland-typed record with another name key does
// not stop an organ's path.
bool NameKeyIs(const StructureRecord& record, StructureType type) {
  return engine::text::EqualsIgnoreCase(record.NameKey, StructureTypeNames::StructureTypeToName(type));
}

}  // namespace

bool OrganAncestorPathRule::Matches(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureTypeIn(record.Type, {StructureType::Organ, StructureType::Cartilage});
}

bool OrganAncestorPathRule::IsStop(const StructureRecord& record) const { return NameKeyIs(record, StructureType::Gland); }

bool VeinAncestorPathRule::Matches(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureType(record.Type, StructureType::Vein);
}

bool VeinAncestorPathRule::IsStop(const StructureRecord& record) const { return NameKeyIs(record, StructureType::Artery); }

const DefaultAncestorPathRule& DefaultAncestorPathRule::Instance() {
  // Built on the first call and then shared; the rule holds no data, so one instance serves every
  // caller.
  static const DefaultAncestorPathRule rule;
  return rule;
}

}  // namespace velmora
