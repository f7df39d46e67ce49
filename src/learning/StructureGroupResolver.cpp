/*
 * Turns name expressions into a flat, ordered list of structure names. ExpandNames applies the
 * expressions in turn to an OrderedNames; a name is tried as a group, then as a type and category
 * pair, then as a wildcard, and otherwise stands for itself. Groups recurse through
 * ApplyExpression, which passes along the set of groups being expanded to stop cycles. The group
 * map is read from the asset on first use, so LoadGroups must run before anything dereferences
 * groups_.
 */
#include "learning/StructureGroupResolver.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "learning/StructureGroupFile.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {

// The text before the first '_' and the text between it and the second '_'
// (or the end); an empty tail when there is no '_'.
std::pair<std::string_view, std::string_view> HeadAndTail(std::string_view stem) {
  const auto first = stem.find('_');
  if (first == std::string_view::npos) return {stem, {}};
  auto rest = stem.substr(first + 1);
  const auto second = rest.find('_');
  // "a_b_c" gives "a" and "b"; the third piece is dropped. Both results are views into the
  // caller's text and must not outlive it.
  if (second != std::string_view::npos) rest = rest.substr(0, second);
  return {stem.substr(0, first), rest};
}

// Drops a leading exclusion marker; nullopt when nothing usable is left.
std::optional<std::pair<std::string, bool>> ParseExpression(std::string_view expression, char marker) {
  if (text::IsBlank(expression)) return std::nullopt;
  std::string name = text::Trim(expression);
  bool excludes = false;
  if (!name.empty() && name.front() == marker) {
    excludes = true;
    // Trimmed again, since blanks may stand between marker and name; a marker alone leaves nothing
    // and gives nullopt below.
    name = text::Trim(std::string_view(name).substr(1));
  }
  if (name.empty()) return std::nullopt;
  return std::make_pair(std::move(name), excludes);
}

}  // namespace

void StructureGroupResolver::OrderedNames::Add(const std::string& name) {
  // The set decides whether a name is new, the vector keeps the order of first insertion; both
  // must change together.
  if (members.insert(name).second) order.push_back(name);
}

void StructureGroupResolver::OrderedNames::Remove(const std::string& name) {
  // A name not in the set skips the linear scan. One removed and later added again goes to the
  // end.
  if (members.erase(name) == 0) return;
  std::erase_if(order, [&](const std::string& kept) { return text::EqualsIgnoreCase(kept, name); });
}

std::vector<std::string> StructureGroupResolver::OrderedNames::List() const { return order; }

StructureGroupResolver::StructureGroupResolver(std::shared_ptr<StructureCatalog> catalog)
    : catalog_(std::move(catalog)) {}

void StructureGroupResolver::LoadGroups() {
  if (groups_) return;
  // Set before reading, so a missing, blank or malformed asset leaves an empty map and is not
  // tried again on later calls.
  groups_.emplace();
  auto asset = engine::Resources::LoadText(kGroupFilePath);
  if (!asset || text::IsBlank(asset->Text())) return;
  try {
    auto file = engine::json::Deserialize<StructureGroupFile>(asset->Text());
    for (auto& group : file.Groups) {
      if (text::IsBlank(group.Name)) continue;
      // The key is a copy made before the group is moved from; of two groups with the same key the
      // later replaces the earlier.
      std::string key = text::Trim(group.Name);
      groups_->insert_or_assign(std::move(key), std::move(group));
    }
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("Structure groups could not be read: ") + error.what());
  }
}

std::vector<std::string> StructureGroupResolver::ExpandNames(const std::vector<std::string>& expressions) {
  LoadGroups();
  OrderedNames result;
  // Order matters: an exclusion takes away only what earlier expressions added, and a later
  // expression can add the name again.
  for (const auto& expression : expressions) {
    NameSet expanding;
    ApplyExpression(expression, result, expanding);
  }
  return result.List();
}

void StructureGroupResolver::ApplyExpression(std::string_view expression, OrderedNames& into, NameSet& expanding) {
  auto parsed = ParseExpression(expression, kExclusionMarker);
  if (!parsed) return;
  // An excluded name is expanded as well, so excluding a group removes the names it expands to.
  for (const auto& name : ExpandName(parsed->first, expanding)) {
    if (parsed->second) {
      into.Remove(name);
    } else {
      into.Add(name);
    }
  }
}

// An empty result from one step means the name is not of that kind and passes it to the next; the
// last step returns the name itself, so the list is never empty.
std::vector<std::string> StructureGroupResolver::ExpandName(const std::string& name, NameSet& expanding) {
  if (auto names = ExpandGroup(name, expanding); !names.empty()) return names;
  if (auto names = ExpandPairPattern(name); !names.empty()) return names;
  if (auto names = ExpandWildcard(name); !names.empty()) return names;
  return {name};
}

std::vector<std::string> StructureGroupResolver::ExpandGroup(const std::string& name, NameSet& expanding) {
  auto found = groups_->find(name);
  if (found == groups_->end() || found->second.Members.empty()) return {};
  // A group met again inside its own expansion yields nothing here, which ends the recursion;
  // ExpandName then goes on to try the name as a pair, a wildcard or a plain name.
  if (!expanding.insert(name).second) return {};
  OrderedNames members;
  for (const auto& member : found->second.Members) ApplyExpression(member, members, expanding);
  // Released so that a sibling member may refer to the same group again; only nesting is blocked.
  expanding.erase(name);
  return members.List();
}

std::vector<std::string> StructureGroupResolver::ExpandPairPattern(const std::string& name) const {
  auto pieces = text::Split(name, '_');
  // Needs exactly two pieces: "a_b" selects the records whose Type list holds a and whose
  // Categories list holds b.
  if (pieces.size() != 2 || !catalog_) return {};
  std::vector<std::string> names;
  for (const auto& record : catalog_->AllRecords()) {
    if (CommaListContains(record->Type, pieces[0]) && CommaListContains(record->Categories, pieces[1])) {
      names.push_back(record->Name);
    }
  }
  return names;
}

std::vector<std::string> StructureGroupResolver::ExpandWildcard(const std::string& pattern) const {
  if (text::IsBlank(pattern) || !catalog_ || !text::EndsWith(pattern, kWildcardSuffix, text::StringComparison::OrdinalIgnoreCase)) {
    return {};
  }
  const auto cut = text::LastIndexOf(pattern, kWildcardSuffix, text::StringComparison::OrdinalIgnoreCase);
  const std::string stem = text::Trim(std::string_view(pattern).substr(0, cut));
  if (stem.empty()) return {};

  // A first-side stem also matches second-side names, written as first-side.
  std::optional<std::string> mirrored;
  auto [head, tail] = HeadAndTail(stem);
  if (text::EndsWith(tail, kFirstSideSuffix, text::StringComparison::OrdinalIgnoreCase)) {
    // Only the side suffix at the tail's end is swapped; the head and the rest of the tail stay.
    mirrored = std::string(head) + "_" + std::string(tail.substr(0, tail.size() - kFirstSideSuffix.size())) +
               std::string(kSecondSideSuffix);
  }

  std::vector<std::string> names;
  for (const auto& record : catalog_->AllRecords()) {
    const std::string& name = record->Name;
    if (WildcardMatch(stem, name)) {
      names.push_back(name);
    } else if (mirrored && WildcardMatch(*mirrored, name)) {
      if (text::EndsWith(name, kSecondSideSuffix, text::StringComparison::OrdinalIgnoreCase)) {
        // Given back in first-side spelling. If the first-side record matched as well, the name
        // occurs twice in this list and OrderedNames keeps one.
        names.push_back(name.substr(0, name.size() - kSecondSideSuffix.size()) + std::string(kFirstSideSuffix));
      } else {
        names.push_back(name);
      }
    }
  }
  return names;
}

bool StructureGroupResolver::WildcardMatch(std::string_view stem, std::string_view name) {
  if (text::IsBlank(stem) || text::IsBlank(name)) return false;
  constexpr auto kIgnoreCase = text::StringComparison::OrdinalIgnoreCase;
  if (stem.find('_') != std::string_view::npos) {
    auto [head, tail] = HeadAndTail(stem);
    // The length test keeps head and tail from overlapping and demands something between them: for
    // the stem "ab_cd", "ab_cd" (5 > 4) and "abxcd" match, "abcd" (4) does not.
    return text::StartsWith(name, head, kIgnoreCase) && text::EndsWith(name, tail, kIgnoreCase) &&
           text::Utf16Length(name) > text::Utf16Length(head) + text::Utf16Length(tail);
  }
  // A stem without '_' reaches only names without one: "ab" matches "abc", but neither "ab" itself
  // nor "ab_c".
  return text::StartsWith(name, stem, kIgnoreCase) && text::Utf16Length(name) > text::Utf16Length(stem) &&
         name.find('_') == std::string_view::npos;
}

LessonTargetFlags StructureGroupResolver::GetTargetFlags(std::string_view groupName) {
  if (text::IsBlank(groupName)) return LessonTargetFlags::Default();
  LoadGroups();
  // Keys were trimmed on loading, so the argument has to be trimmed to meet them.
  auto found = groups_->find(text::TrimView(groupName));
  if (found == groups_->end()) return LessonTargetFlags::Default();
  return {found->second.First, found->second.Second};
}

std::string StructureGroupResolver::NormalizeNameKey(std::string_view value) {
  if (text::IsBlank(value)) return std::string(value);
  std::string joined;
  joined.reserve(value.size());
  for (char c : value) {
    // Line breaks are removed, not turned into blanks, so a name broken across two lines is joined
    // directly.
    if (c != '\r' && c != '\n') joined.push_back(c);
  }
  std::string trimmed = text::Trim(joined);
  if (trimmed.find(',') == std::string::npos) return trimmed;
  std::string result;
  result.reserve(trimmed.size());
  std::string_view rest = trimmed;
  while (true) {
    const auto comma = rest.find(',');
    // With no comma left, substr takes the whole rest, which covers the last piece. "a , b,,c"
    // becomes "a,b,,c": empty pieces keep their commas.
    result += text::TrimView(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    result.push_back(',');
    rest = rest.substr(comma + 1);
  }
  return result;
}

bool StructureGroupResolver::CommaListContains(std::string_view list, std::string_view item) {
  // Without this test an empty item would match an empty list, whose single piece is empty.
  if (list.empty()) return false;
  std::string_view rest = list;
  while (true) {
    const auto comma = rest.find(',');
    // Whole pieces are compared: "arm, leg" holds "LEG" but not "le". Blanks are trimmed from the
    // list's pieces, not from item.
    if (text::EqualsIgnoreCase(text::TrimView(rest.substr(0, comma)), item)) return true;
    if (comma == std::string_view::npos) return false;
    rest = rest.substr(comma + 1);
  }
}

}  // namespace velmora::learning
