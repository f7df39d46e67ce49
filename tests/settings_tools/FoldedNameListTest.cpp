#include "settings_tools/search/FoldedNameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::size_t> Matches(const FoldedNameList& names, std::string_view query, std::size_t limit = 100) {
  std::vector<std::size_t> hits;
  names.ForEachMatch(FoldedNameList::Fold(query), [&](std::size_t i) {
    hits.push_back(i);
    return hits.size() < limit;
  });
  return hits;
}

TEST(FoldedNameListTest, MatchesIgnoringCaseAnywhereInTheNameInListOrder) {
  const std::vector<std::string> list = {"Femoral vein", "Бедренная ВЕНА", "left FEMUR", "Vein", "ab", "cd", ""};
  const auto names = FoldedNameList::Of(list, [](const std::string& name) -> std::string_view { return name; });
  struct Case {
    std::string_view query;
    std::vector<std::size_t> hits;
  };
  const std::vector<Case> cases = {
      {"fem", {0, 2}},        // at the start and inside a word, upper case folded
      {"VEIN", {0, 3}},       // the query folded too
      {"вена", {1}},          // Cyrillic folded
      {"бедренная в", {1}},   // across a space within one name
      {"e", {0, 2, 3}},       // a name holding it twice is one hit
      {"bc", {}},             // never across two names ("ab" + "cd")
      {std::string_view("b\0c", 3), {}},  // nor over the separator itself
      {"vein left", {}},      // nor from one name into the next
      {"qx", {}},
      {"", {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(names, c.query), c.hits) << c.query;
}

TEST(FoldedNameListTest, StopsWhenTheVisitorSaysSo) {
  const std::vector<std::string> list = {"a1", "b", "a2", "a3"};
  const auto names = FoldedNameList::Of(list, [](const std::string& name) -> std::string_view { return name; });
  EXPECT_EQ(Matches(names, "A", 2), (std::vector<std::size_t>{0, 2}));
  EXPECT_TRUE(Matches(FoldedNameList{}, "a").empty());
}

}  // namespace
}  // namespace velmora
