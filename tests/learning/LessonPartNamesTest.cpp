#include <map>

#include "learning/LessonPartNames.h"
#include "learning/StructureGroupResolver.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;

// A resolver that knows only its groups and drops every other name, so that
// the rule's handling of an empty expansion shows.
class GroupsOnly final : public IStructureGroupResolver {
 public:
  std::vector<std::string> ExpandNames(const std::vector<std::string>& names) override {
    std::vector<std::string> out;
    for (const auto& name : names) {
      if (auto found = groups.find(name); found != groups.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    }
    return out;
  }
  LessonTargetFlags GetTargetFlags(std::string_view) override { return {}; }
  std::map<std::string, std::vector<std::string>> groups{{"legs", {"Femur.lt", "Femur.rt"}}};
};

class LessonPartNamesTest : public LearningTest {};

TEST_F(LessonPartNamesTest, ContentIdsBecomePartNamesByOneRule) {
  WriteAsset("learning/structure_groups.json",
             R"({"Groups": [{"Name": "lungs", "Members": ["Lung.lt", "Lung.rt"]}]})");
  StructureGroupResolver groups(Structures({}));
  GroupsOnly dropping;
  using Names = std::vector<std::string>;
  struct Case {
    Names ids;
    IStructureGroupResolver* resolver;
    Names expected;
  };
  const std::vector<Case> cases = {
      {{}, &groups, {}},
      // Comma lists split and trimmed, blanks dropped, order kept; the
      // resolver keeps each name once.
      {{" bone_trunk , bone_head", "", ",,bone_pelvis,", "bone_head"}, &groups, {"bone_trunk", "bone_head", "bone_pelvis"}},
      // A group of the group file stands for its members.
      {{"lungs, bone_trunk"}, &groups, {"Lung.lt", "Lung.rt", "bone_trunk"}},
      // Exclusions that take everything away leave nothing to load.
      {{"!bone_trunk"}, &groups, {}},
      {{"bone_trunk, !bone_trunk"}, &groups, {}},
      // Nothing expanded: the default region's alias loads nothing, any
      // other token list is loaded as it stands.
      {{"bone_FULL"}, &dropping, {}},
      {{"bone_trunk, skin_head"}, &dropping, {"bone_trunk", "skin_head"}},
      {{"legs"}, &dropping, {"Femur.lt", "Femur.rt"}},
      // Without a resolver the tokens are the names.
      {{"lungs ,!x"}, nullptr, {"lungs", "!x"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(LessonPartNames::FromContentIds(cases[i].ids, cases[i].resolver), cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace velmora::learning
