/*
 * Walks the parent relation of the structures upwards for ancestor paths and breadth first
 * downwards for descendants. Both walks survive cycles: a name already met is not followed again,
 * the cycle is logged once, and kStepLimit bounds the number of steps. Finished results are cached
 * by name, so a later call for the same name answers without walking. The variants for several
 * names join the single results and keep the first occurrence of each name.
 */
#include "scene/rules/StructureRelationGraph.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "engine/core/Text.h"
#include "scene/rules/AncestorPathRules.h"
#include "scene/structures/RelationKinds.h"

namespace velmora {

namespace {

// The list and the seen set belong together: pass the same pair on each call, or repeats between
// calls slip through.
void AppendDistinct(std::vector<std::string>& list, std::unordered_set<std::string>& seen,
                    const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (seen.insert(name).second) list.push_back(name);
  }
}

}  // namespace

StructureRelationGraph::StructureRelationGraph(std::vector<std::shared_ptr<IAncestorPathRule>> rules,
                                               std::shared_ptr<StructureCatalog> catalog,
                                               std::shared_ptr<IStructureRelationData> relations,
                                               std::shared_ptr<ILogService> log)
    : rules_(std::move(rules)), catalog_(std::move(catalog)), relations_(std::move(relations)), log_(std::move(log)) {}

const IAncestorPathRule& StructureRelationGraph::RuleFor(const StructureRecord& record) const {
  for (const auto& rule : rules_) {
    if (rule->Matches(record)) return *rule;
  }
  return DefaultAncestorPathRule::Instance();
}

void StructureRelationGraph::ReportCycle(std::vector<std::string> members) {
  // The text is built before the sort, so the log shows the names in walk order. The sorted names
  // form the key, so a cycle entered at another member counts as known: A > B > C and B > C > A
  // both give A, B, C and are logged once.
  std::string walk = engine::text::Join(members, " > ");
  std::sort(members.begin(), members.end());
  if (reportedCycles_.insert(engine::text::Join(members, "\n")).second) {
    log_->Warning("The parent relation of the structures runs in a cycle (" + walk + "); walks stop there");
  }
}

std::vector<std::string> StructureRelationGraph::GetAncestorPath(std::string_view name) {
  std::string start(name);
  if (auto cached = ancestorPaths_.find(start); cached != ancestorPaths_.end()) return cached->second;
  auto record = catalog_->Find(start);
  // An unknown name returns before anything is cached, so the catalogue is asked again next time.
  if (!record) return {};
  // The rule is chosen from the starting record and kept for the whole walk, so an organ's stop
  // test also applies to parents of other types.
  const IAncestorPathRule& stop = RuleFor(*record);
  std::vector<std::string> path;
  std::unordered_set<std::string> visited;
  std::vector<std::string> walked;
  std::string current = start;
  for (int step = 0; step < kStepLimit; ++step) {
    if (!visited.insert(current).second) {
      // Only the loop itself is reported, not the way into it: after A, B, C, a return to B
      // reports B > C. The path keeps A, B, C.
      ReportCycle(std::vector<std::string>(std::find(walked.begin(), walked.end(), current), walked.end()));
      break;
    }
    walked.push_back(current);
    auto rec = catalog_->Find(current);
    // A parent that the catalogue lacks ends the path and is not part of it.
    if (!rec) break;
    path.push_back(rec->NameKey);
    if (stop.IsStop(*rec)) break;
    const auto& parents = relations_->GetTargets(current, RelationKinds::kParent);
    if (parents.empty()) break;
    // With several parents only the first is followed, so the path is one line and not a tree.
    current = parents.front();
  }
  ancestorPaths_.emplace(start, path);
  return path;
}

std::vector<std::string> StructureRelationGraph::GetAncestors(std::span<const std::string> names) {
  std::vector<std::string> distinct;
  std::unordered_set<std::string> seenNames;
  AppendDistinct(distinct, seenNames, std::vector<std::string>(names.begin(), names.end()));
  std::vector<std::string> missing;
  for (const auto& name : distinct) {
    if (!ancestorPaths_.contains(name)) missing.push_back(name);
  }
  if (!missing.empty()) {
    // Asks for all uncached records together and stores their paths. A name that is not returned
    // here is tried singly in the loop below.
    for (const auto& record : catalog_->FindMany(missing)) ancestorPaths_[record->NameKey] = GetAncestorPath(record->NameKey);
  }
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  for (const auto& name : distinct) AppendDistinct(result, seen, GetAncestorPath(name));
  return result;
}

std::vector<std::string> StructureRelationGraph::GetDescendants(std::string_view name, bool includeSelf) {
  // The flag is part of the key because the two lists for a name differ by the name itself.
  auto key = std::make_pair(std::string(name), includeSelf);
  if (auto cached = descendants_.find(key); cached != descendants_.end()) return cached->second;
  std::vector<std::string> result;
  // Each name's parent in the walk, to tell a cycle from a second path.
  std::unordered_map<std::string, std::string> reachedFrom;
  std::deque<std::string> queue = {key.first};
  // The start has an empty parent, which ends the upward loop below.
  reachedFrom.emplace(key.first, std::string());
  for (int step = 0; !queue.empty() && step < kStepLimit; ++step) {
    std::string current = std::move(queue.front());
    queue.pop_front();
    if (current != key.first || includeSelf) result.push_back(current);
    for (auto& child : relations_->GetSources(current, RelationKinds::kParent)) {
      // Fails for a name already reached, so each name is queued once and keeps its first parent.
      if (reachedFrom.emplace(child, current).second) {
        queue.push_back(std::move(child));
        continue;
      }
      // Reached again: a cycle when the child lies on the way to current.
      std::vector<std::string> way;
      // Climbs from current to the start. If A leads to B, B to C and C back to A, the climb C, B,
      // A meets A and reports A > B > C. If B and C are both children of A and share the child D,
      // the climb from C gives C, A without D: a second path, not a cycle.
      for (std::string up = current; !up.empty(); up = reachedFrom[up]) {
        way.push_back(up);
        if (up == child) {
          std::reverse(way.begin(), way.end());
          ReportCycle(way);
          break;
        }
      }
    }
  }
  descendants_.emplace(key, result);
  return result;
}

std::vector<std::string> StructureRelationGraph::GetDescendantsOfAll(std::span<const std::string> names) {
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  // The names themselves are not added, yet one of them still appears when it is a descendant of
  // another: for A and its child B, the result holds B.
  for (const auto& name : names) AppendDistinct(result, seen, GetDescendants(name, false));
  return result;
}

}  // namespace velmora
