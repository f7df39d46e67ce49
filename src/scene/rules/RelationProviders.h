#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "scene/rules/IRelatedStructureProvider.h"
#include "scene/rules/IStructureRelationGraph.h"
#include "scene/structures/IStructureRelationData.h"
#include "scene/structures/StructureRecord.h"

namespace velmora {

// The common ground of the providers: the record test and the relation walks.
class RelationProvider : public IRelatedStructureProvider {
 public:
  using Deps = engine::Inject<IStructureRelationData, IStructureRelationGraph>;
  RelationProvider(std::shared_ptr<IStructureRelationData> relations, std::shared_ptr<IStructureRelationGraph> graph)
      : relations_(std::move(relations)), graph_(std::move(graph)) {}

  bool Matches(const std::shared_ptr<engine::GameObject>& structure) override;
  std::vector<std::string> GetRelated(const std::shared_ptr<engine::GameObject>& structure) override;

 protected:
  virtual bool MatchesRecord(const StructureRecord& record) const = 0;
  virtual std::vector<std::string> Related(const std::string& nameKey) = 0;

  // The names pointing to the structure under each kind, in kind order.
  std::vector<std::string> Sources(const std::string& name, std::initializer_list<std::string_view> kinds);
  // The targets under the kind of the structure and of every descendant.
  std::vector<std::string> TargetsOfDescendants(const std::string& name, std::string_view kind);
  // The ancestors of what points to a nerve (organs, cartilages, veins).
  std::vector<std::string> AncestorsOfSupplied(const std::string& name);

  std::shared_ptr<IStructureRelationData> relations_;
  std::shared_ptr<IStructureRelationGraph> graph_;
};

// Bones: the muscles that arise from or insert on them.
class BoneRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Organs: the nerves of the organ and of its parts.
class OrganRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Peripheral nerves: what they supply, with its ancestors.
class NerveRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Cartilages: the nerves of the cartilage and of its parts.
class CartilageRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Veins: the nerves running with the vein and its tributaries.
class VeinRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Any other nerve-like type word (StructureTypeSets::kNervePrefix): as the
// peripheral nerves.
class NervePrefixRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// Teeth: the nerves, arteries, veins and bone that serve them.
class ToothRelationProvider : public RelationProvider {
 public:
  using RelationProvider::RelationProvider;

 protected:
  bool MatchesRecord(const StructureRecord& record) const override;
  std::vector<std::string> Related(const std::string& nameKey) override;
};

// The answer for structures no provider matches: nothing is related.
class EmptyRelationProvider : public IRelatedStructureProvider {
 public:
  bool Matches(const std::shared_ptr<engine::GameObject>&) override { return false; }
  std::vector<std::string> GetRelated(const std::shared_ptr<engine::GameObject>&) override { return {}; }
  static EmptyRelationProvider& Instance();
};

class RelationProviderSet : public IRelationProviderSet {
 public:
  using Deps = engine::Inject<engine::InjectList<IRelatedStructureProvider>>;
  explicit RelationProviderSet(std::vector<std::shared_ptr<IRelatedStructureProvider>> providers)
      : providers_(std::move(providers)) {}

  IRelatedStructureProvider& GetProvider(const std::shared_ptr<engine::GameObject>& structure) override;

 private:
  std::vector<std::shared_ptr<IRelatedStructureProvider>> providers_;
};

}  // namespace velmora
