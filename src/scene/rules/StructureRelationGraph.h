#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "scene/rules/IAncestorPathRule.h"
#include "scene/rules/IStructureRelationGraph.h"
#include "scene/structures/IStructureRelationData.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// The relation graph with per-name caches (the data never changes). Walks
// keep a visited set and a step limit: a cycle in the parent relation ends
// the walk and is logged once.
class StructureRelationGraph : public IStructureRelationGraph {
 public:
  static constexpr int kStepLimit = 100000;

  using Deps = engine::Inject<engine::InjectList<IAncestorPathRule>, StructureCatalog, IStructureRelationData,
                              ILogService>;
  StructureRelationGraph(std::vector<std::shared_ptr<IAncestorPathRule>> rules,
                         std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<IStructureRelationData> relations,
                         std::shared_ptr<ILogService> log);

  std::vector<std::string> GetAncestorPath(std::string_view name) override;
  std::vector<std::string> GetAncestors(std::span<const std::string> names) override;
  std::vector<std::string> GetDescendants(std::string_view name, bool includeSelf) override;
  std::vector<std::string> GetDescendantsOfAll(std::span<const std::string> names) override;

 private:
  const IAncestorPathRule& RuleFor(const StructureRecord& record) const;
  // Logs a cycle (its members, in walk order) the first time it is met.
  void ReportCycle(std::vector<std::string> members);

  std::vector<std::shared_ptr<IAncestorPathRule>> rules_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<IStructureRelationData> relations_;
  std::shared_ptr<ILogService> log_;
  std::unordered_map<std::string, std::vector<std::string>> ancestorPaths_;
  std::map<std::pair<std::string, bool>, std::vector<std::string>> descendants_;
  std::set<std::string> reportedCycles_;
};

}  // namespace velmora
