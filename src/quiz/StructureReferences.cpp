/*
 * Turns scene objects into text ids and back, and orders structures for a quiz. Writing an id uses
 * the object's raw name; reading one normalises both the id and the candidates' names before
 * comparing them. ResolveStructureIds gathers the candidates, structure list first and then the
 * whole scene, and asks ResolveStructureId for each id; the first match wins, so the candidates'
 * order is the precedence. The nearest-neighbour tour is separate from the ids: it takes its
 * positions from a function the caller passes, such as GetStructureCentre.
 */
#include "quiz/StructureReferences.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "scene/names/StructureNameDecorations.h"
#include "ui/widgets/UiRandom.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

namespace txt = engine::text;

namespace {

// Engine copies of an object carry this suffix; numbered duplicates end in
// " (2)"; runs of blanks and underscores read as one space.
constexpr std::string_view kCloneSuffix = "(clone)";

// Adds a parent before its children. A dead object ends the walk for its whole branch, while
// inactive objects are still collected.
void Collect(const std::shared_ptr<engine::GameObject>& object, std::vector<std::shared_ptr<engine::GameObject>>& out) {
  if (!engine::IsAlive(object)) return;
  out.push_back(object);
  for (const auto& child : object->transform().Children()) Collect(child, out);
}

}  // namespace

std::vector<std::shared_ptr<engine::GameObject>> DistinctAlive(
    const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::vector<std::shared_ptr<engine::GameObject>> out;
  std::unordered_set<const engine::GameObject*> seen;
  for (const auto& object : objects) {
    // The alive test comes first, so dead objects never enter the set; the insert reports false
    // for a pointer already seen, which drops the repeat.
    if (engine::IsAlive(object) && seen.insert(object.get()).second) out.push_back(object);
  }
  return out;
}

StructureReferences::StructureReferences(std::shared_ptr<IStructureObjectList> structures)
    : structures_(std::move(structures)) {}

bool StructureReferences::IsMarker(const engine::GameObject* object) { return MarkerTag::IsMarker(object); }

std::string StructureReferences::StructureId(const engine::GameObject* object) {
  if (!object) return {};
  if (!IsMarker(object)) return std::string(StructurePrefix) + object->GetName();
  auto parent = object->transform().GetParent();
  std::string parentName = parent ? parent->GetGameObject()->GetName() : std::string();
  // A marker without a parent gives "mrk:|name". When read back, its empty parent part matches any
  // parent.
  return std::string(MarkerPrefix) + parentName + "|" + object->GetName();
}

std::string StructureReferences::StripIdPrefix(std::string_view id) {
  if (txt::IsBlank(id)) return {};
  if (id.starts_with(MarkerPrefix)) return std::string(id.substr(MarkerPrefix.size()));
  if (id.starts_with(StructurePrefix)) return std::string(id.substr(StructurePrefix.size()));
  return std::string(id);
}

std::string StructureReferences::NormalizeStructureId(std::string_view text) {
  if (txt::IsBlank(text)) return {};
  std::string value = txt::ToLower(txt::Trim(text));
  // Lower-casing has to come before this, as the suffix constant is in lower case. The copy number
  // is stripped afterwards because it may stand in front of the suffix: "Rib_Left (2)(Clone)"
  // becomes "rib_left (2)", then "rib left".
  value = txt::Replace(value, kCloneSuffix, "");
  return txt::Trim(StructureNameDecorations::CollapseBlankRuns(StructureNameDecorations::StripCopyNumber(value)));
}

bool StructureReferences::ParentMatches(std::string_view candidate, std::string_view wanted) {
  // Containment works both ways, so "left hand" and "hand" match whichever of the two was stored.
  return wanted.empty() || candidate == wanted || candidate.find(wanted) != std::string_view::npos ||
         wanted.find(candidate) != std::string_view::npos;
}

std::string StructureReferences::NormalizedParentName(const engine::GameObject& object) {
  auto parent = object.transform().GetParent();
  return parent ? NormalizeStructureId(parent->GetGameObject()->GetName()) : std::string();
}

std::shared_ptr<engine::GameObject> StructureReferences::ResolveStructureId(std::string_view id,
                                                                            const std::vector<ObjectPtr>& candidates) {
  if (txt::IsBlank(id)) return nullptr;
  if (id.starts_with(MarkerPrefix)) {
    std::string_view rest = id.substr(MarkerPrefix.size());
    std::string wantedParent;
    std::string wantedName;
    // The first bar splits parent from name, so a further bar stays in the name. Without a bar the
    // parent remains empty and the name alone decides.
    if (auto bar = rest.find('|'); bar != std::string_view::npos) {
      wantedParent = NormalizeStructureId(rest.substr(0, bar));
      wantedName = NormalizeStructureId(rest.substr(bar + 1));
    } else {
      wantedName = NormalizeStructureId(rest);
    }
    for (const auto& candidate : candidates) {
      // The marker's name must be equal after normalising; only the parent is compared loosely.
      if (!IsMarker(candidate.get()) || NormalizeStructureId(candidate->GetName()) != wantedName) continue;
      if (ParentMatches(NormalizedParentName(*candidate), wantedParent)) return candidate;
    }
    return nullptr;
  }
  if (id.starts_with(StructurePrefix)) {
    std::string wanted = NormalizeStructureId(id.substr(StructurePrefix.size()));
    for (const auto& candidate : candidates) {
      if (!IsMarker(candidate.get()) && NormalizeStructureId(candidate->GetName()) == wanted) return candidate;
    }
  }
  // Reached by a structure id without a match and by an id with neither prefix.
  return nullptr;
}

std::vector<std::shared_ptr<engine::GameObject>> StructureReferences::AllSceneObjects() {
  std::vector<ObjectPtr> out;
  if (!engine::Runtime::HasCurrent()) return out;
  for (const auto& root : engine::Runtime::Current().GetScene().RootObjects()) Collect(root, out);
  return out;
}

std::vector<std::shared_ptr<engine::GameObject>> StructureReferences::ResolveStructureIds(
    const std::vector<std::string>& ids) {
  std::vector<ObjectPtr> result;
  if (ids.empty()) return result;
  // Structure objects first, so they win over other objects of the same name.
  std::vector<ObjectPtr> candidates = structures_ ? structures_->StructureObjects() : std::vector<ObjectPtr>{};
  auto everything = AllSceneObjects();
  candidates.insert(candidates.end(), everything.begin(), everything.end());
  // The scene walk can find the listed structures again; keeping the first occurrence leaves them
  // at the front.
  candidates = DistinctAlive(candidates);
  for (const auto& id : ids) {
    auto found = ResolveStructureId(id, candidates);
    // Unresolved ids are skipped and two ids for one object give one entry, so the result can be
    // shorter than the ids and its positions need not line up with theirs.
    if (found && std::find(result.begin(), result.end(), found) == result.end()) result.push_back(found);
  }
  return result;
}

std::vector<std::shared_ptr<engine::GameObject>> StructureReferences::OrderByNearestNeighbour(
    const std::vector<ObjectPtr>& objects, const std::function<engine::Vector3(const ObjectPtr&)>& centreOf, int k) {
  std::vector<ObjectPtr> remaining;
  std::unordered_set<const engine::GameObject*> seen;
  for (const auto& object : objects) {
    if (object && seen.insert(object.get()).second) remaining.push_back(object);
  }
  if (remaining.size() < 2) return remaining;
  const std::size_t nearest = static_cast<std::size_t>(std::max(1, k));
  // Each centre is found once: a structure's centre walks its renderers.
  std::vector<engine::Vector3> centres;
  centres.reserve(remaining.size());
  for (const auto& object : remaining) centres.push_back(centreOf(object));
  std::vector<ObjectPtr> result;
  result.reserve(remaining.size());
  auto take = [&](std::size_t index) {
    result.push_back(remaining[index]);
    // Copied before the erase, which would invalidate a reference into the vector. Both vectors
    // lose the same index so that each centre stays paired with its object.
    const engine::Vector3 centre = centres[index];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    centres.erase(centres.begin() + static_cast<std::ptrdiff_t>(index));
    return centre;
  };
  // The drawn number is used as an index, so this relies on the integer range leaving out its
  // upper bound.
  engine::Vector3 c = take(static_cast<std::size_t>(UiRandom::Range(0, static_cast<int>(remaining.size()))));
  std::vector<std::pair<float, std::size_t>> keyed;
  while (!remaining.empty()) {
    keyed.clear();
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      engine::Vector3 d = centres[i] - c;
      // Squared distances sort the same way as distances, so no square root is needed.
      keyed.emplace_back(d.x * d.x + d.y * d.y + d.z * d.z, i);
    }
    // With k = 3 and five objects left, one of the three nearest is drawn; with two left, one of
    // those two.
    const std::size_t m = std::min(nearest, keyed.size());
    // Only the m nearest matter; ties keep the list order (the index breaks them).
    std::partial_sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(m), keyed.end());
    c = take(keyed[static_cast<std::size_t>(UiRandom::Range(0, static_cast<int>(m)))].second);
  }
  return result;
}

engine::Vector3 StructureReferences::GetStructureCentre(const ObjectPtr& object) {
  if (!object) return {};
  // Bounds come first because an object's position is its transform's origin, which can lie away
  // from its visible shape.
  if (auto bounds = MarkerTag::BoundsWithoutMarkers({object})) return bounds->center;
  return object->transform().GetPosition();
}

}  // namespace velmora
