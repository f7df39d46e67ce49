#pragma once

#include "scene/rules/IAncestorPathRule.h"

namespace velmora {

// Organs and cartilages: the path stops at the record whose name key is the
// gland type's word ("gland").
class OrganAncestorPathRule : public IAncestorPathRule {
 public:
  bool Matches(const StructureRecord& record) const override;
  bool IsStop(const StructureRecord& record) const override;
};

// Veins: the path stops at the record whose name key is the artery type's
// word ("artery").
class VeinAncestorPathRule : public IAncestorPathRule {
 public:
  bool Matches(const StructureRecord& record) const override;
  bool IsStop(const StructureRecord& record) const override;
};

// Every other structure: the path runs to the top of the parent relation.
class DefaultAncestorPathRule : public IAncestorPathRule {
 public:
  bool Matches(const StructureRecord&) const override { return true; }
  bool IsStop(const StructureRecord&) const override { return false; }
  static const DefaultAncestorPathRule& Instance();
};

}  // namespace velmora
