/*
 * Turns the target text written in a lesson link into a cue that says what to show, whether to
 * select it and whether to emphasize it. MakeCue cuts the text at '|', strips the prefix and
 * classifies the name; the kind then decides the target name and the default emphasis.
 * PartNamesForCue uses the same classification to find the model parts a cue needs. The group
 * resolver expands groups, while the structure catalogue and the pin records separate plain
 * structures from sub-targets. The methods change no member, so the order of calls does not matter
 * here.
 */
#include "learning/LessonCueRules.h"

#include <array>

#include "engine/core/Text.h"
#include "learning/StructureGroupResolver.h"

namespace velmora::learning {

namespace text = engine::text;
using text::StringComparison;

namespace {
// Option words must match as a whole, ignoring case. ParseLinkTarget skips a word found in none of
// these lists, so a misspelt option leaves the defaults in force.
constexpr std::array<std::string_view, 3> kEmphasisOnWords = {"emphasis", "emphasize", "ghost"};
constexpr std::array<std::string_view, 2> kEmphasisOffWords = {"plain", "noemphasis"};
constexpr std::array<std::string_view, 2> kNoSelectWords = {"noselect", "nosel"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  for (auto candidate : words) {
    if (text::EqualsIgnoreCase(word, candidate)) return true;
  }
  return false;
}
}  // namespace

LessonCueRules::LessonCueRules(std::shared_ptr<IMarkdownService> markdown,
                               std::shared_ptr<IStructureGroupResolver> groups,
                               std::shared_ptr<StructureCatalog> structures,
                               std::shared_ptr<IStructureInfoProvider> pins)
    : markdown_(std::move(markdown)),
      groups_(std::move(groups)),
      structures_(std::move(structures)),
      pins_(std::move(pins)) {}

// For example, "femur | Ghost | nosel" gives the name "femur" with EmphasisOn and NoSelect set.
// Both emphasis flags can be set at once; MakeCue settles that case.
LinkTargetSpec LessonCueRules::ParseLinkTarget(std::string_view textIn) {
  std::string t = text::Trim(textIn);
  if (t.empty()) return {};
  auto pieces = text::Split(t, '|');
  if (pieces.size() == 1) return {t, false, false, false};
  LinkTargetSpec spec{text::Trim(pieces[0]), false, false, false};
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string word = text::Trim(pieces[i]);
    if (IsOneOf(word, kEmphasisOnWords)) {
      spec.EmphasisOn = true;
    } else if (IsOneOf(word, kEmphasisOffWords)) {
      spec.EmphasisOff = true;
    } else if (IsOneOf(word, kNoSelectWords)) {
      spec.NoSelect = true;
    }
  }
  return spec;
}

// The result holds the trimmed text even when the prefix is absent and the answer is false, which
// is why MakeCue and PartNamesForCue can ignore the return value.
bool LessonCueRules::StripTargetPrefix(std::string_view textIn, std::string& result) {
  result = text::Trim(textIn);
  if (!text::StartsWith(result, kTargetPrefix, StringComparison::OrdinalIgnoreCase)) return false;
  result = text::Trim(std::string_view(result).substr(kTargetPrefix.size()));
  return true;
}

// One ';' anywhere makes it the only separator, so commas then stay inside the names: "a,b;c"
// gives "a,b" and "c", while "a,b" gives "a" and "b".
std::vector<std::string> LessonCueRules::SplitNameList(std::string_view textIn) {
  char separator = textIn.find(';') != std::string_view::npos ? ';' : ',';
  return text::Split(textIn, separator, text::SplitRemoveEmpty | text::SplitTrim);
}

// An underscore in first place is no cut: "_a" comes back whole, so the result is empty only for
// an empty name.
std::string LessonCueRules::TextBeforeFirstUnderscore(std::string_view name) {
  auto underscore = name.find('_');
  if (underscore != std::string_view::npos && underscore >= 1) return std::string(name.substr(0, underscore));
  return std::string(name);
}

TimelineCuePtr LessonCueRules::MakeCue(std::string key, std::string_view writtenTarget) const {
  auto spec = ParseLinkTarget(writtenTarget);
  std::string clean;
  StripTargetPrefix(spec.Name, clean);
  auto cue = std::make_shared<TimelineCue>();
  cue->Kind = ClassifyTarget(clean);
  LessonTargetFlags flags = LessonTargetFlags::Default();
  if (cue->Kind == CueTargetKind::Group) {
    flags = groups_->GetTargetFlags(clean);
    cue->TargetName = clean;
    cue->GroupNames = SplitNameList(clean);
  } else if (cue->Kind == CueTargetKind::SubTarget) {
    std::string structure, suffix;
    // The pin records name the owner when they can. A name classed as a sub-target by its
    // underscore alone falls back to the text before the first one, so "a_b_c" without a matching
    // pin targets "a".
    cue->TargetName = TrySplitSubTarget(clean, structure, suffix) ? structure : TextBeforeFirstUnderscore(clean);
  } else {
    cue->TargetName = clean;
  }
  cue->Key = std::move(key);
  cue->CleanName = clean;
  cue->Select = !spec.NoSelect;
  // A written off word beats everything, including an on word in the same link. Otherwise one
  // reason is enough: an on word, the group's Second flag or the default for the kind.
  if (spec.EmphasisOff) {
    cue->Emphasize = false;
  } else {
    cue->Emphasize = spec.EmphasisOn || flags.Second || DefaultEmphasis(cue->Kind, clean);
  }
  return cue;
}

// The order of the tests matters. Group syntax comes first, then the catalogue, and the underscore
// last, so a catalogued structure with '_' in its own name is not taken for a sub-target.
CueTargetKind LessonCueRules::ClassifyTarget(std::string_view name) const {
  if (name.empty()) return CueTargetKind::Structure;
  std::string t = text::Trim(name);
  if (text::StartsWith(t, kGroupPrefix, StringComparison::OrdinalIgnoreCase) ||
      t.find_first_of(";,") != std::string::npos ||
      (!t.empty() && t.front() == StructureGroupResolver::kExclusionMarker)) {
    return CueTargetKind::Group;
  }
  if (LooksLikeGroup(t)) return CueTargetKind::Group;
  if (IsPlainStructure(t)) return CueTargetKind::Structure;
  std::string structure, suffix;
  if (TrySplitSubTarget(t, structure, suffix) || t.find('_') != std::string::npos) return CueTargetKind::SubTarget;
  return CueTargetKind::Structure;
}

bool LessonCueRules::LooksLikeGroup(std::string_view name) const {
  if (text::IsBlank(name)) return false;
  // This catches group names written without any list syntax. A name that expands to a single
  // member does not count as a group by this test.
  if (groups_->ExpandNames({std::string(name)}).size() > 1) return true;
  if (name.find(',') != std::string_view::npos) return true;
  if (text::EndsWith(name, StructureGroupResolver::kWildcardSuffix, StringComparison::OrdinalIgnoreCase)) return true;
  std::string start = text::TrimStart(name);
  return !start.empty() && start.front() == StructureGroupResolver::kExclusionMarker;
}

// Without a catalogue or a record the answer is false, which sends ClassifyTarget on to the pin
// and underscore tests. A record with a blank type is plain, but one typed "bone, marker" is not.
bool LessonCueRules::IsPlainStructure(std::string_view name) const {
  if (text::IsBlank(name) || !structures_) return false;
  auto record = structures_->Find(name);
  if (!record) return false;
  if (text::IsBlank(record->Type) || text::IsBlank(kSubTargetTypeWord)) return true;
  for (const auto& piece : text::Split(record->Type, ',', text::SplitTrim)) {
    if (text::EqualsIgnoreCase(piece, kSubTargetTypeWord)) return false;
  }
  return true;
}

// Split points are tried from the last underscore backwards, so the longest owner with a matching
// pin wins: "a_b_c" tries owner "a_b" with tail "c" before owner "a" with tail "b_c". A pin may be
// recorded under the full name or the tail alone. On false both outputs are empty.
bool LessonCueRules::TrySplitSubTarget(std::string_view name, std::string& structure, std::string& suffix) const {
  structure.clear();
  suffix.clear();
  if (text::IsBlank(name)) return false;
  auto i = name.rfind('_');
  while (i != std::string_view::npos && i >= 1 && i + 1 < name.size()) {
    std::string owner(name.substr(0, i));
    std::string tail(name.substr(i + 1));
    for (const auto& record : pins_ ? pins_->GetInfo(owner) : std::vector<PlacementRecord>{}) {
      if (text::EqualsIgnoreCase(record.Name, name) || text::EqualsIgnoreCase(record.Name, tail)) {
        structure = owner;
        suffix = tail;
        return true;
      }
    }
    i = name.rfind('_', i - 1);
  }
  return false;
}

std::string LessonCueRules::SubTargetOwner(std::string_view name) const {
  std::string structure, suffix;
  if (TrySplitSubTarget(name, structure, suffix)) return structure;
  return TextBeforeFirstUnderscore(name);
}

bool LessonCueRules::DefaultEmphasis(CueTargetKind kind, std::string_view name) const {
  if (kind == CueTargetKind::SubTarget) return true;
  if (kind == CueTargetKind::Structure) return false;
  // One sub-target among the expanded members is enough to emphasize the whole group.
  for (const auto& member : ExpandNames(SplitNameList(name))) {
    if (IsSubTargetName(member)) return true;
  }
  return false;
}

// A cue without stored group names has its key read as the list instead.
std::vector<std::string> LessonCueRules::GroupMemberNames(const TimelineCue& cue) const {
  return ExpandNames(cue.GroupNames.empty() ? SplitNameList(cue.Key) : cue.GroupNames);
}

std::vector<std::string> LessonCueRules::ExpandNames(const std::vector<std::string>& names) const {
  return groups_->ExpandNames(names);
}

bool LessonCueRules::NameMatches(std::string_view name, std::string_view key) {
  if (text::IsBlank(name) || text::IsBlank(key)) return false;
  std::string n = text::Trim(name);
  std::string k = text::Trim(key);
  if (text::EqualsIgnoreCase(n, k)) return true;
  // The added '_' lets the key "rib" match "rib_1" but not "ribbon". It works one way only: the
  // key "rib_1" does not match the name "rib".
  return text::StartsWith(n, k + "_", StringComparison::OrdinalIgnoreCase);
}

bool LessonCueRules::CueMatches(const TimelineCue& cue, std::string_view name) {
  if (text::IsBlank(name)) return false;
  std::string key = text::Trim(name);
  return NameMatches(cue.Key, key) || NameMatches(cue.TargetName, key) || NameMatches(cue.CleanName, key);
}

std::string LessonCueRules::DisplayName(const TimelineCue& cue) {
  if (!text::IsBlank(cue.CleanName)) return cue.CleanName;
  if (!text::IsBlank(cue.TargetName)) return cue.TargetName;
  return cue.Key;
}

std::vector<std::string> LessonCueRules::PartNamesForCue(const TimelineCue& cue) const {
  std::vector<std::string> sources;
  if (cue.Kind == CueTargetKind::Group) {
    sources = GroupMemberNames(cue);
  } else {
    sources.push_back(!cue.TargetName.empty() ? cue.TargetName : (!cue.CleanName.empty() ? cue.CleanName : cue.Key));
  }
  std::vector<std::string> parts;
  for (const auto& source : sources) {
    if (text::IsBlank(source)) continue;
    std::string name;
    // Group members may carry a prefix or options of their own, so each source is cleaned like a
    // written target before it is classified.
    StripTargetPrefix(ParseLinkTarget(source).Name, name);
    if (text::IsBlank(name) || text::StartsWith(name, kNonPartPrefix, StringComparison::OrdinalIgnoreCase)) continue;
    auto kind = ClassifyTarget(name);
    // Group sources were already expanded above, so a name that still reads as a group is dropped,
    // not expanded again.
    if (kind == CueTargetKind::Group) continue;
    std::string part;
    if (kind == CueTargetKind::SubTarget) {
      part = SubTargetOwner(name);
    } else {
      std::string before = TextBeforeFirstUnderscore(name);
      // With "a" in the catalogue, the structure "a_b" loads as part "a"; otherwise it keeps its
      // full name. Repeated parts stay in the list.
      part = before != name && structures_ && structures_->Find(before) ? before : name;
    }
    if (!text::IsBlank(part)) parts.push_back(part);
  }
  return parts;
}

}  // namespace velmora::learning
