/*
 * Checks how group names, exclusions, wildcards and plain names expand to structure names, and how
 * name keys and comma lists are compared. The fixture writes a small group file, then builds a
 * resolver over a matching set of records, and most cases run through Expand, which sorts the
 * result. The malformed-file test replaces the asset and builds a resolver of its own. The name
 * key tests need neither fixture nor engine, since they call static functions.
 */
#include <algorithm>

#include "learning/StructureGroupResolver.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;

StructureRecord Record(std::string name, std::string type = "bone", std::string categories = "") {
  StructureRecord record;
  record.Name = std::move(name);
  record.Type = std::move(type);
  record.Categories = std::move(categories);
  return record;
}

// Sorting takes the order out of the comparison but keeps duplicates, so a name returned twice
// still fails a test.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class StructureGroupResolverTest : public LearningTest {
 protected:
  // The group file comes first because WriteAsset may restart the engine, and the resolver must
  // find the replaced asset. The groups cover a plain group, one that contains itself, two that
  // contain each other, a repeated member with an exclusion, two names that differ in case, a null
  // element and a blank name.
  void SetUp() override {
    WriteAsset("learning/structure_groups.json", R"({"Groups": [
      {"Name": "arm", "First": true, "Members": ["Humerus.lt", "Radius.lt", "Ulna.lt"]},
      {"Name": "self", "Members": ["self", "Sternum"]},
      {"Name": "ping", "Second": true, "Members": ["pong", "Heart"]},
      {"Name": "pong", "Members": ["ping", "Liver"]},
      {"Name": "twice", "Members": ["arm", "arm", "!Ulna.lt"]},
      {"Name": "Later", "First": false, "Second": true, "Members": ["Liver"]},
      {"Name": "later", "First": true, "Second": false, "Members": ["Heart"]},
      null,
      {"Name": "  ", "Members": ["Heart"]}
    ]})");
    resolver_ = std::make_unique<StructureGroupResolver>(Structures({
        Record("Humerus.lt"), Record("Radius.lt"), Record("Ulna.lt"), Record("Sternum"),
        Record("Rib 1.rt"), Record("Rib 2.rt"), Record("Rib 1.lt"),
        Record("Heart", "organ, cardiovascular", "cardiovascular"),
        Record("Liver", "organ, digestive", "digestive"), Record("Stomach", "organ, digestive", "digestive"),
        Record("Upper_limb"), Record("Hand_bones"), Record("Handbones"),
    }));
  }
  std::vector<std::string> Expand(std::vector<std::string> expressions) {
    return Sorted(resolver_->ExpandNames(expressions));
  }
  std::unique_ptr<StructureGroupResolver> resolver_;
};

TEST_F(StructureGroupResolverTest, ExpandsGroupsPairsWildcardsAndPlainNames) {
  struct Case {
    std::vector<std::string> expressions;
    std::vector<std::string> expected;
  };
  // "organ_digestive" is not a group: it picks the records that are both organ and digestive, so
  // Liver and Stomach match and Heart, an organ of another category, does not. "Rib_.lt*" yields
  // "Rib 2.lt" although the records hold only "Rib 2.rt", because the side is rewritten to the one
  // asked for. "Unknown thing" matches nothing and comes back unchanged, while blank expressions
  // and a bare "!" add nothing.
  const std::vector<Case> cases = {
      {{"arm"}, {"Humerus.lt", "Radius.lt", "Ulna.lt"}},
      {{"  ARM  "}, {"Humerus.lt", "Radius.lt", "Ulna.lt"}},
      // Exclusion after the group removes; before it, the group adds it back.
      {{"arm", "! Ulna.lt"}, {"Humerus.lt", "Radius.lt"}},
      {{"!Ulna.lt", "arm"}, {"Humerus.lt", "Radius.lt", "Ulna.lt"}},
      {{"organ_digestive"}, {"Liver", "Stomach"}},
      {{"Rib *"}, {"Rib 1.lt", "Rib 1.rt", "Rib 2.rt"}},
      // A first-side stem also yields second-side names, as first-side names.
      {{"Rib_.lt*"}, {"Rib 1.lt", "Rib 2.lt"}},
      // A stem with '_' needs the head, the tail and something between them.
      {{"Hand_bones*"}, {"Hand_bones"}},
      {{"Upper_*"}, {"Upper_limb"}},
      {{"Heart", "heart", "HEART"}, {"Heart"}},
      {{"Unknown thing"}, {"Unknown thing"}},
      {{"", "   ", "!", "! "}, {}},
      // A group used twice side by side is expanded twice; its exclusion holds.
      {{"twice"}, {"Humerus.lt", "Radius.lt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.expressions), Sorted(c.expected)) << ::testing::PrintToString(c.expressions);
  }
}

TEST_F(StructureGroupResolverTest, CyclesEndWithTheNameItself) {
  EXPECT_EQ(Expand({"self"}), Sorted({"self", "Sternum"}));
  // Expanding "ping" opens "pong", which names "ping" again. As that group is already being
  // expanded, the name is kept as plain text, and Liver and Heart are added. "pong" itself is
  // missing from the result because it was replaced by its members.
  EXPECT_EQ(Expand({"ping"}), Sorted({"ping", "Heart", "Liver"}));
  EXPECT_EQ(Expand({"pong"}), Sorted({"pong", "Heart", "Liver"}));
}

TEST_F(StructureGroupResolverTest, TargetFlagsOfGroupsOnly) {
  EXPECT_EQ(resolver_->GetTargetFlags("  arm "), (LessonTargetFlags{true, false}));
  // The group "ping" sets only "Second" in the file, so an omitted flag reads as false.
  EXPECT_EQ(resolver_->GetTargetFlags("PING"), (LessonTargetFlags{false, true}));
  // A later group of the same name (ignoring case) replaces the earlier one.
  EXPECT_EQ(resolver_->GetTargetFlags("later"), (LessonTargetFlags{true, false}));
  // The replacement covers the members too: Liver from the earlier "Later" is gone and is not
  // merged with Heart.
  EXPECT_EQ(Expand({"LATER"}), Sorted({"Heart"}));
  EXPECT_EQ(resolver_->GetTargetFlags("Humerus.lt"), LessonTargetFlags::Default());
  EXPECT_EQ(resolver_->GetTargetFlags(" "), LessonTargetFlags::Default());
}

TEST_F(StructureGroupResolverTest, MalformedGroupFileGivesNoGroupsAndOneWarning) {
  WriteAsset("learning/structure_groups.json", R"({"Groups": [{"Name": "arm", "Members": 5}]})");
  StructureGroupResolver resolver(Structures({Record("Humerus.lt")}));
  // With no groups loaded, "arm" is treated like an unknown name and returned as it stands.
  EXPECT_EQ(resolver.ExpandNames({"arm"}), std::vector<std::string>{"arm"});
  EXPECT_EQ(resolver.GetTargetFlags("arm"), LessonTargetFlags::Default());
  // Two calls have used the resolver by now, yet the bad file is reported once and not per call.
  EXPECT_EQ(Console().Warnings().size(), 1u);
}

TEST(NameKeyTest, NormalizesLineBreaksBlanksAndCommaLists) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // Line breaks are removed without a blank in their place, so "Left\nlung" becomes "Leftlung". A
  // value of blanks alone stays as it is, and an empty piece between commas is kept, so "a, ,b"
  // still has three pieces. The Cyrillic case shows that trimming leaves multi-byte characters
  // whole.
  const std::vector<Case> cases = {
      {"", ""},
      {"   ", "   "},
      {" Heart\r\n", "Heart"},
      {"Left\nlung", "Leftlung"},
      {" Heart ,  Liver ,Lung.lt ", "Heart,Liver,Lung.lt"},
      {"a, ,b", "a,,b"},
      {"Сердце , Печень", "Сердце,Печень"},
  };
  for (const auto& c : cases) EXPECT_EQ(StructureGroupResolver::NormalizeNameKey(c.input), c.expected) << c.input;
}

TEST(NameKeyTest, CommaListContainsTrimmedPiecesIgnoringCase) {
  EXPECT_TRUE(StructureGroupResolver::CommaListContains("organ, Digestive", "digestive"));
  EXPECT_TRUE(StructureGroupResolver::CommaListContains("bone", "BONE"));
  // Only the pieces of the list are trimmed, not the value looked for, so callers must pass it
  // without outer blanks.
  EXPECT_FALSE(StructureGroupResolver::CommaListContains("organ, digestive", " digestive"));
  EXPECT_FALSE(StructureGroupResolver::CommaListContains("", ""));
  // Whole pieces are compared, so the start of a longer word does not count as a match.
  EXPECT_FALSE(StructureGroupResolver::CommaListContains("organs", "organ"));
}

}  // namespace
}  // namespace velmora::learning
