/*
 * Pairs type tests on structure records with the lists of scene objects that go with a structure.
 * A rule's Matches looks only at the record and answers false for null, while its Apply builds the
 * list without testing the type again, so callers pick the rule first. The lists come from three
 * helpers: the structure alone, the bones plus the structure, or ancestors, bones and structure.
 * No list is cached: the scene is searched anew on each call that needs bones or ancestors, so the
 * result follows what is loaded at that moment.
 */
#include "scene/rules/StructureRules.h"

#include <algorithm>
#include <unordered_set>

#include "app/structure/StructureTypeNames.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "scene/rules/StructureTypeSets.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace {

using Objects = std::vector<std::shared_ptr<engine::GameObject>>;

bool Is(const StructureRecord* record, StructureType type) {
  return record && StructureTypeNames::IsStructureType(record->Type, type);
}

Objects Alone(const std::shared_ptr<engine::GameObject>& structure) { return {structure}; }

// Bones come first and the structure last. There is no duplicate check, so this relies on the
// structure not being in the bone layer itself.
Objects WithSkeleton(const std::shared_ptr<engine::GameObject>& structure) {
  Objects kept = SkeletonLayer();
  kept.push_back(structure);
  return kept;
}

// The structure objects whose record's name key is among the ancestors,
// then the skeleton and the structure, each object once.
Objects WithAncestors(IStructureRelationGraph& graph, const std::string& name,
                      const std::shared_ptr<engine::GameObject>& structure) {
  std::vector<std::string> start = {name};
  auto ancestors = graph.GetAncestors(start);
  // Hash and equality must both ignore case; with only one of them doing so, "Liver" and "liver"
  // could miss each other.
  std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> keys(ancestors.begin(),
                                                                                                  ancestors.end());
  Objects kept;
  auto add = [&](const std::shared_ptr<engine::GameObject>& object) {
    // The linear search keeps the order of first insertion, which a set would lose. Null objects
    // are dropped here, so the loops below need no check.
    if (object && std::find(kept.begin(), kept.end(), object) == kept.end()) kept.push_back(object);
  };
  for (const auto& component : engine::Runtime::Current().GetScene().FindObjectsOfType<StructureInfoComponent>(true)) {
    if (component->Record() && keys.contains(component->Record()->NameKey)) add(component->GetGameObject());
  }
  for (const auto& bone : SkeletonLayer()) add(bone);
  // Added last, but a structure already found among the ancestors or bones keeps its earlier
  // place.
  add(structure);
  return kept;
}

}  // namespace

Objects SkeletonLayer() {
  const std::string bone = StructureTypeNames::StructureTypeToName(StructureType::Bone);
  Objects layer;
  for (const auto& component : engine::Runtime::Current().GetScene().FindObjectsOfType<StructureInfoComponent>(true)) {
    const auto& record = component->Record();
    if (record && engine::text::EqualsIgnoreCase(StructureTypeNames::GetStructureTypeToken(record->Type), bone)) {
      // A component may have no game object; it is skipped so the layer holds no null entries.
      if (auto object = component->GetGameObject()) layer.push_back(std::move(object));
    }
  }
  return layer;
}

bool BoneRule::Matches(const StructureRecord* record) const { return Is(record, StructureType::Bone); }
Objects BoneRule::Apply(const std::shared_ptr<engine::GameObject>& structure) { return Alone(structure); }

bool NerveRule::Matches(const StructureRecord* record) const {
  return record && StructureTypeNames::IsStructureTypeIn(record->Type, StructureTypeSets::kNerves);
}
Objects NerveRule::Apply(const std::shared_ptr<engine::GameObject>& structure) { return WithSkeleton(structure); }

bool MuscleRule::Matches(const StructureRecord* record) const { return Is(record, StructureType::Muscle); }
Objects MuscleRule::Apply(const std::shared_ptr<engine::GameObject>& structure) { return WithSkeleton(structure); }

bool OrganRule::Matches(const StructureRecord* record) const {
  return record && StructureTypeNames::IsStructureTypeIn(record->Type, {StructureType::Organ, StructureType::Cartilage});
}
Objects OrganRule::Apply(const std::shared_ptr<engine::GameObject>& structure) {
  // The structure is dereferenced for its name, so it must not be null.
  return WithAncestors(*graph_, structure->GetName(), structure);
}

bool VeinRule::Matches(const StructureRecord* record) const { return Is(record, StructureType::Vein); }
Objects VeinRule::Apply(const std::shared_ptr<engine::GameObject>& structure) {
  auto record = StructureInfoComponent::RecordOf(structure.get());
  // The walk starts from the record's name key, not the object name; the check keeps a missing
  // record from being dereferenced.
  return WithAncestors(*graph_, record ? record->NameKey : std::string(), structure);
}

bool ArteryRule::Matches(const StructureRecord* record) const { return Is(record, StructureType::Artery); }
Objects ArteryRule::Apply(const std::shared_ptr<engine::GameObject>& structure) { return Alone(structure); }

bool NerveRootRule::Matches(const StructureRecord* record) const { return Is(record, StructureType::NerveRoot); }
Objects NerveRootRule::Apply(const std::shared_ptr<engine::GameObject>& structure) { return WithSkeleton(structure); }

}  // namespace velmora
