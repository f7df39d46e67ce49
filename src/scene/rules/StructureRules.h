#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "scene/rules/IStructureRelationGraph.h"
#include "scene/rules/IStructureRule.h"

namespace velmora {

// Every structure object of the loaded scenes (inactive ones too) whose type
// word is exactly the bone type's word (an alias would not count).
std::vector<std::shared_ptr<engine::GameObject>> SkeletonLayer();

// Bones stay alone.
class BoneRule : public IStructureRule {
 public:
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;
};

// Peripheral nerves (StructureTypeSets::kNerves) with the skeleton.
class NerveRule : public IStructureRule {
 public:
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;
};

// Muscles with the skeleton.
class MuscleRule : public IStructureRule {
 public:
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;
};

// Organs and cartilages with their ancestors (by object name) and the skeleton.
class OrganRule : public IStructureRule {
 public:
  using Deps = engine::Inject<IStructureRelationGraph>;
  explicit OrganRule(std::shared_ptr<IStructureRelationGraph> graph) : graph_(std::move(graph)) {}
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;

 private:
  std::shared_ptr<IStructureRelationGraph> graph_;
};

// Veins with their ancestors (by record name key) and the skeleton.
class VeinRule : public IStructureRule {
 public:
  using Deps = engine::Inject<IStructureRelationGraph>;
  explicit VeinRule(std::shared_ptr<IStructureRelationGraph> graph) : graph_(std::move(graph)) {}
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;

 private:
  std::shared_ptr<IStructureRelationGraph> graph_;
};

// Arteries stay alone.
class ArteryRule : public IStructureRule {
 public:
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;
};

// Nerve roots with the skeleton.
class NerveRootRule : public IStructureRule {
 public:
  bool Matches(const StructureRecord* record) const override;
  std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) override;
};

}  // namespace velmora
