/*
 * Finds the names related to a picked structure by following typed relations from its name key.
 * RelationProviderSet picks the first provider whose MatchesRecord accepts the structure's record;
 * GetRelated then runs that provider's Related and removes repeats. The providers differ in
 * direction: some collect the sources that point to the structure, others the targets of the
 * structure and its descendants. Nerves go one step further and add the ancestors of what they
 * found.
 */
#include "scene/rules/RelationProviders.h"

#include <unordered_set>

#include "app/structure/StructureTypeNames.h"
#include "scene/rules/StructureTypeSets.h"
#include "scene/structures/RelationKinds.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace {

// Keeps the first occurrence and the order: a, b, a becomes a, b. The comparison is exact,
// including case.
std::vector<std::string> Distinct(const std::vector<std::string>& names) {
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  for (const auto& name : names) {
    if (seen.insert(name).second) result.push_back(name);
  }
  return result;
}

}  // namespace

bool RelationProvider::Matches(const std::shared_ptr<engine::GameObject>& structure) {
  auto record = StructureInfoComponent::RecordOf(structure.get());
  return record && MatchesRecord(*record);
}

// Reads the record itself, so it does not depend on an earlier Matches call. Repeats are removed
// here, which lets each Related simply append its finds.
std::vector<std::string> RelationProvider::GetRelated(const std::shared_ptr<engine::GameObject>& structure) {
  auto record = StructureInfoComponent::RecordOf(structure.get());
  if (!record) return {};
  return Distinct(Related(record->NameKey));
}

std::vector<std::string> RelationProvider::Sources(const std::string& name,
                                                   std::initializer_list<std::string_view> kinds) {
  std::vector<std::string> sources;
  // A source found under two kinds is added twice at this point, for example a muscle with both
  // origin and insertion on the same bone; GetRelated reduces it to one.
  for (auto kind : kinds) {
    auto found = relations_->GetSources(name, kind);
    sources.insert(sources.end(), found.begin(), found.end());
  }
  return sources;
}

std::vector<std::string> RelationProvider::TargetsOfDescendants(const std::string& name, std::string_view kind) {
  std::vector<std::string> targets;
  // The structure itself is included, so one without any parts still gives its own targets.
  for (const auto& descendant : graph_->GetDescendants(name, true)) {
    const auto& found = relations_->GetTargets(descendant, kind);
    targets.insert(targets.end(), found.begin(), found.end());
  }
  return targets;
}

std::vector<std::string> RelationProvider::AncestorsOfSupplied(const std::string& name) {
  auto supplied = Sources(name, {RelationKinds::kInnervation, RelationKinds::kCartilageInnervation,
                                 RelationKinds::kAccompanyingNerve});
  // Each ancestor path begins with the structure itself, so the supplied structures stay in the
  // result beside their ancestors: an organ with one parent gives the organ, then the parent. A
  // name the catalogue lacks adds nothing.
  return graph_->GetAncestors(supplied);
}

bool BoneRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureType(record.Type, StructureType::Bone);
}
std::vector<std::string> BoneRelationProvider::Related(const std::string& nameKey) {
  // These relations run from the muscle to the bone, so the bone is looked up as the target and
  // its sources are collected.
  return Sources(nameKey, {RelationKinds::kOrigin, RelationKinds::kInsertion});
}

bool OrganRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureType(record.Type, StructureType::Organ);
}
std::vector<std::string> OrganRelationProvider::Related(const std::string& nameKey) {
  // Here the relation runs from the organ to the nerve, the reverse view of AncestorsOfSupplied,
  // which starts at the nerve and reads the same kind backwards.
  return TargetsOfDescendants(nameKey, RelationKinds::kInnervation);
}

bool NerveRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureTypeIn(record.Type, StructureTypeSets::kNerves);
}
std::vector<std::string> NerveRelationProvider::Related(const std::string& nameKey) {
  return AncestorsOfSupplied(nameKey);
}

bool CartilageRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureType(record.Type, StructureType::Cartilage);
}
std::vector<std::string> CartilageRelationProvider::Related(const std::string& nameKey) {
  return TargetsOfDescendants(nameKey, RelationKinds::kCartilageInnervation);
}

bool VeinRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::IsStructureType(record.Type, StructureType::Vein);
}
std::vector<std::string> VeinRelationProvider::Related(const std::string& nameKey) {
  return TargetsOfDescendants(nameKey, RelationKinds::kAccompanyingNerve);
}

bool NervePrefixRelationProvider::MatchesRecord(const StructureRecord& record) const {
  // A prefix test can accept a record that NerveRelationProvider accepts too; the one bound first
  // then answers, with the same result.
  return StructureTypeNames::GetStructureTypeToken(record.Type).starts_with(StructureTypeSets::kNervePrefix);
}
std::vector<std::string> NervePrefixRelationProvider::Related(const std::string& nameKey) {
  return AncestorsOfSupplied(nameKey);
}

bool ToothRelationProvider::MatchesRecord(const StructureRecord& record) const {
  return StructureTypeNames::GetStructureTypeToken(record.Type) ==
         StructureTypeNames::StructureTypeToName(StructureType::Tooth);
}
std::vector<std::string> ToothRelationProvider::Related(const std::string& nameKey) {
  // Only relations that point to the tooth itself count; unlike the organ and vein providers, this
  // one does not walk to descendants.
  return Sources(nameKey, {RelationKinds::kDentalInnervation, RelationKinds::kDentalSupply,
                           RelationKinds::kDentalDrainage, RelationKinds::kDentalSocket});
}

EmptyRelationProvider& EmptyRelationProvider::Instance() {
  static EmptyRelationProvider provider;
  return provider;
}

IRelatedStructureProvider& RelationProviderSet::GetProvider(const std::shared_ptr<engine::GameObject>& structure) {
  // Binding order decides when several providers accept a structure. The returned reference points
  // into this set's list, so it must not outlive the set unless held elsewhere.
  for (const auto& provider : providers_) {
    if (provider->Matches(structure)) return *provider;
  }
  return EmptyRelationProvider::Instance();
}

}  // namespace velmora
