/*
 * Turns the anchor lists set on the component into a map from region key to anchors and answers
 * lookups from it. RebuildAnchorMap drops dead anchors, fills in empty right-side lists and stores
 * a plain, a left and a right key per region; GetAnchors normalises the requested key and looks it
 * up. The map is a snapshot: the setters do not touch it, so a list changed after the first build
 * takes effect only with another RebuildAnchorMap call.
 */
#include "scene/regions/RegionAnchorRegistry.h"

#include <array>
#include <limits>
#include <utility>

#include "app/structure/StructureNameText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "scene/regions/RegionKeys.h"

namespace velmora {

namespace {

using engine::text::StringComparison;
using Anchors = RegionAnchorRegistry::Anchors;

// The side marker pairs of anchor names: the first of a pair marks the left
// side (the side of the limb lists that are always set).
const std::array<std::pair<std::string_view, std::string_view>, 3> kSideMarkers = {{
    {StructureNameText::kLeftSuffix, StructureNameText::kRightSuffix},
    {"-l", "-r"},
    {"_l", "_r"},
}};

Anchors Cleaned(const Anchors& list) {
  Anchors cleaned;
  for (const auto& anchor : list) {
    if (engine::IsAlive(anchor)) cleaned.push_back(anchor);
  }
  return cleaned;
}

// The name of the other side's anchor, or empty.
std::string CounterpartName(std::string_view name) {
  std::string trimmed = engine::text::Trim(name);
  for (const auto& [left, right] : kSideMarkers) {
    // Matching ignores case, and only left markers are replaced: "Hip_L" gives "Hip_r", while
    // "Hip_r" gives an empty name.
    if (engine::text::EndsWith(trimmed, left, StringComparison::OrdinalIgnoreCase)) {
      return trimmed.substr(0, trimmed.size() - left.size()) + std::string(right);
    }
  }
  return {};
}

// Scene names and counterpart names both pass through here, so case and outer spaces do not keep a
// pair apart.
std::string GroupKey(std::string_view name) {
  std::string key = engine::text::ToLower(engine::text::Trim(name));
  return engine::text::Replace(key, "  ", " ");
}

}  // namespace

std::string RegionAnchorRegistry::NormalizeKey(std::string_view key) {
  std::string normalized = engine::text::ToLower(engine::text::Trim(key));
  // Underscores turn into spaces before runs are collapsed, so mixed runs shrink too: "a_ b" ends
  // as "a b".
  normalized = engine::text::Replace(normalized, "_", " ");
  while (normalized.find("  ") != std::string::npos) normalized = engine::text::Replace(normalized, "  ", " ");
  return normalized;
}

Anchors RegionAnchorRegistry::FindCounterparts(const Anchors& list) const {
  auto cleaned = Cleaned(list);
  if (cleaned.empty()) return {};
  std::unordered_map<std::string, Anchors> byName;
  // One pass groups the scene's transforms by name, so each anchor then needs a map lookup instead
  // of a scan of its own.
  for (const auto& object : engine::Runtime::Current().GetScene().AllObjects(true)) {
    byName[GroupKey(object->GetName())].push_back(object->GetTransform());
  }
  const engine::Vector3 origin = GetTransform() ? GetTransform()->GetPosition() : engine::Vector3::Zero();
  Anchors found;
  for (const auto& anchor : cleaned) {
    std::string other = CounterpartName(anchor->GetGameObject()->GetName());
    if (other.empty()) continue;
    auto candidates = byName.find(GroupKey(other));
    if (candidates == byName.end()) continue;
    std::shared_ptr<engine::Transform> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& candidate : candidates->second) {
      float distance = (candidate->GetPosition() - origin).SqrMagnitude();
      if (distance < best) {
        best = distance;
        nearest = candidate;
      }
    }
    // Two left anchors of the same name lead to the same object, which is listed once; the result
    // can therefore be shorter than the input.
    if (nearest && std::find(found.begin(), found.end(), nearest) == found.end()) found.push_back(nearest);
  }
  return found;
}

void RegionAnchorRegistry::RebuildAnchorMap() {
  map_.clear();
  built_ = true;
  auto trunk = Cleaned(trunk_), head = Cleaned(head_), upperLeft = Cleaned(upperLeft_), lowerLeft = Cleaned(lowerLeft_);
  // A right list that was set wins, then counterparts found in the scene, then the left anchors;
  // in that last case the limb's plain key lists the left anchors twice.
  auto resolveRight = [&](const Anchors& right, const Anchors& left) {
    auto cleaned = Cleaned(right);
    if (!cleaned.empty()) return cleaned;
    auto counterparts = FindCounterparts(left);
    return counterparts.empty() ? left : counterparts;
  };
  auto upperRight = resolveRight(upperRight_, upperLeft);
  auto lowerRight = resolveRight(lowerRight_, lowerLeft);
  auto both = [](const Anchors& a, const Anchors& b) {
    Anchors joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
  };
  auto put = [&](const std::string& key, const Anchors& plain, const Anchors& left, const Anchors& right) {
    map_[key] = plain;
    map_[key + std::string(StructureNameText::kLeftSuffix)] = left;
    map_[key + std::string(StructureNameText::kRightSuffix)] = right;
  };
  const auto& prefixes = RegionKeys::PrefixKeys();
  put(prefixes[0], both(upperLeft, upperRight), upperLeft, upperRight);
  put(prefixes[1], both(lowerLeft, lowerRight), lowerLeft, lowerRight);
  put(prefixes[2], trunk, trunk, trunk);
  put(prefixes[3], head, head, head);
  // The order here (trunk, head, upper limbs, lower limbs) decides which anchor
  // RegionAnchorPivotSource keeps when angles are equal.
  map_[RegionKeys::Default()] = both(both(trunk, head), both(both(upperLeft, upperRight), both(lowerLeft, lowerRight)));
}

std::vector<std::shared_ptr<engine::Transform>> RegionAnchorRegistry::GetAnchors(std::string_view key) {
  if (key.empty()) return {};
  // Covers a lookup that arrives before Awake has run.
  if (!built_) RebuildAnchorMap();
  std::string normalized = NormalizeKey(key);
  const std::string defaultKey = RegionKeys::Default();
  if (normalized.starts_with(defaultKey)) normalized = defaultKey;
  if (auto found = map_.find(normalized); found != map_.end()) return found->second;
  // A longer key falls back to its first word: "trunk upper" finds "trunk". Position 0 is ruled
  // out because a key such as "_trunk" normalises to one with a leading space.
  auto space = normalized.find(' ');
  if (space != std::string::npos && space > 0) {
    if (auto found = map_.find(normalized.substr(0, space)); found != map_.end()) return found->second;
  }
  return {};
}

}  // namespace velmora
