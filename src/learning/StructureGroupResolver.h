#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "learning/IStructureGroupResolver.h"
#include "learning/StructureGroup.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora::learning {

// Expands name expressions over the built-in group file and the structure
// catalogue. The first rule that yields a name wins: a group's members, a
// "type_category" pair, a "prefix*" wildcard, else the name itself. A group
// met again inside its own expansion expands to nothing as a group, so cycles
// end. The group file is read once, on first use.
class StructureGroupResolver final : public IStructureGroupResolver {
 public:
  static constexpr std::string_view kGroupFilePath = "learning/structure_groups";
  static constexpr char kExclusionMarker = '!';
  static constexpr std::string_view kWildcardSuffix = "*";
  // The scene model's side suffixes of paired structures.
  static constexpr std::string_view kFirstSideSuffix = ".lt";
  static constexpr std::string_view kSecondSideSuffix = ".rt";

  using Deps = engine::Inject<StructureCatalog>;
  explicit StructureGroupResolver(std::shared_ptr<StructureCatalog> catalog);

  std::vector<std::string> ExpandNames(const std::vector<std::string>& expressions) override;
  LessonTargetFlags GetTargetFlags(std::string_view groupName) override;

  // Line breaks removed, trimmed, comma lists trimmed item by item; null
  // (nullopt) gives the empty text and a blank text is returned unchanged.
  static std::string NormalizeNameKey(std::string_view text);
  // Whether a piece of the comma list, trimmed, equals the item (ignoring case).
  static bool CommaListContains(std::string_view list, std::string_view item);

 private:
  using NameSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;
  // Names in first-added order, each once ignoring case.
  struct OrderedNames {
    std::vector<std::string> order;
    NameSet members;
    void Add(const std::string& name);
    void Remove(const std::string& name);
    std::vector<std::string> List() const;
  };

  void LoadGroups();
  void ApplyExpression(std::string_view expression, OrderedNames& into, NameSet& expanding);
  std::vector<std::string> ExpandName(const std::string& name, NameSet& expanding);
  std::vector<std::string> ExpandGroup(const std::string& name, NameSet& expanding);
  std::vector<std::string> ExpandPairPattern(const std::string& name) const;
  std::vector<std::string> ExpandWildcard(const std::string& pattern) const;
  static bool WildcardMatch(std::string_view stem, std::string_view name);

  std::shared_ptr<StructureCatalog> catalog_;
  std::optional<std::unordered_map<std::string, StructureGroup, engine::text::IgnoreCaseHash,
                                   engine::text::IgnoreCaseEqual>>
      groups_;
};

}  // namespace velmora::learning
