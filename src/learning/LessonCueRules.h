#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "learning/IMarkdownService.h"
#include "learning/IStructureGroupResolver.h"
#include "learning/LinkTargetSpec.h"
#include "learning/TimelineCue.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/pins/IStructureInfoProvider.h"

namespace velmora::learning {

// How a lesson reads its link targets: "name|option|option", where the name
// is a structure, a sub-target (structure_pin) or a group (a list, a group
// name, a "group:" name, an exclusion or a wildcard), optionally behind the
// "structure:" prefix. Options: emphasis words ("emphasis", "emphasize",
// "ghost"), their opposites ("plain", "noemphasis") and "noselect"/"nosel".
class LessonCueRules {
 public:
  static constexpr std::string_view kTargetPrefix = "structure:";
  static constexpr std::string_view kGroupPrefix = "group:";
  static constexpr std::string_view kSubTargetTypeWord = "marker";
  static constexpr std::string_view kNonPartPrefix = "note:";

  LessonCueRules(std::shared_ptr<IMarkdownService> markdown, std::shared_ptr<IStructureGroupResolver> groups,
                 std::shared_ptr<StructureCatalog> structures, std::shared_ptr<IStructureInfoProvider> pins);

  static LinkTargetSpec ParseLinkTarget(std::string_view text);
  static bool StripTargetPrefix(std::string_view text, std::string& result);
  static std::vector<std::string> SplitNameList(std::string_view text);
  // Equal ignoring case, or name is key followed by '_' and more.
  static bool NameMatches(std::string_view name, std::string_view key);
  static bool CueMatches(const TimelineCue& cue, std::string_view name);
  static std::string DisplayName(const TimelineCue& cue);

  TimelineCuePtr MakeCue(std::string key, std::string_view writtenTarget) const;
  CueTargetKind ClassifyTarget(std::string_view name) const;
  bool LooksLikeGroup(std::string_view name) const;
  bool IsPlainStructure(std::string_view name) const;
  bool IsSubTargetName(std::string_view name) const { return ClassifyTarget(name) == CueTargetKind::SubTarget; }
  bool TrySplitSubTarget(std::string_view name, std::string& structure, std::string& suffix) const;
  std::string SubTargetOwner(std::string_view name) const;
  bool DefaultEmphasis(CueTargetKind kind, std::string_view name) const;
  std::vector<std::string> GroupMemberNames(const TimelineCue& cue) const;
  std::vector<std::string> ExpandNames(const std::vector<std::string>& names) const;
  // The model parts a cue needs loaded (groups contribute their members).
  std::vector<std::string> PartNamesForCue(const TimelineCue& cue) const;

  IMarkdownService& Markdown() const { return *markdown_; }
  const std::shared_ptr<StructureCatalog>& Structures() const { return structures_; }

 private:
  static std::string TextBeforeFirstUnderscore(std::string_view name);

  std::shared_ptr<IMarkdownService> markdown_;
  std::shared_ptr<IStructureGroupResolver> groups_;
  std::shared_ptr<StructureCatalog> structures_;
  std::shared_ptr<IStructureInfoProvider> pins_;
};

}  // namespace velmora::learning
