#include "settings_tools/search/FoldedNameList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings_tools/search/SearchRules.h"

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

// The scan looks for the query's rarest byte first, wherever it stands in the
// query: every hit must still be exactly a name that holds the query.
TEST(FoldedNameListTest, AgreesWithMatchingNameByNameWhereverTheRarestByteIs) {
  const std::vector<std::string> list = {"aaz", "zaza", "aa", "Zebra AZ", "бедро", "ЗАЗ", "xaz"};
  const auto names = FoldedNameList::Of(list, [](const std::string& name) -> std::string_view { return name; });
  // 'z' is rare and stands first, inside or last; "xaz" ends the buffer.
  for (std::string_view query : {"z", "za", "az", "aza", "zaza", "aaz", "a z", "ebr", "x", "xaz", "zq", "дро", "зА",
                                  "азз", "ra az", "aa"}) {
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (search_rules::NameMatches(list[i], query)) expected.push_back(i);
    }
    EXPECT_EQ(Matches(names, query), expected) << query;
  }
}

// A highlight found in the folded text must be the one found by comparing
// the text itself, ignoring case, and is only used where folding keeps the
// byte offsets.
TEST(FoldedNameListTest, FoldedHighlightAgreesWithThePlainOneWhereOffsetsAreKept) {
  struct Case {
    std::string_view text, query;
    bool keepsOffsets;
  };
  const std::vector<Case> cases = {
      {"Femur (left) FEMUR", "femur", true}, {"Бедро бедро", "БЕД", true},  {"aaaa", "aa", true},
      {"a.b (c) axb", "a.b (", true},        {"Femur", "x", true},          {"Ёлка ёлка", "ЁЛ", true},
      {"\xE2\x84\xAA", "k", false},          {"ab\xFF", "b", false},
  };
  for (const auto& c : cases) {
    bool keeps = false;
    const std::string folded = search_rules::FoldedText(c.text, keeps);
    EXPECT_EQ(folded, search_rules::FoldedText(c.text)) << c.text;
    EXPECT_EQ(keeps, c.keepsOffsets) << c.text;
    if (!keeps) continue;
    std::string shown = "row: ";
    search_rules::AppendFoldedHighlight(shown, c.text, folded, search_rules::FoldedText(c.query), "[", "]");
    EXPECT_EQ(shown, "row: " + search_rules::Highlight(c.text, c.query, "[", "]")) << c.text;
  }
}

// Russian writes е for ё as often as not: the two letters (and Ё, Е) are one
// letter to every search, in the query and in the names, while a highlight
// marks the letters the name writes.
TEST(FoldedNameListTest, YoAndYeAreOneLetterToTheMatchAndTheHighlightMarksTheNamesOwnLetters) {
  const std::vector<std::string> list = {"Лёгкое (слева)", "Легкое", "ЁЛКА", "Селезёнка", "лес"};
  const auto names = FoldedNameList::Of(list, [](const std::string& name) -> std::string_view { return name; });
  struct Case {
    std::string_view query;
    std::vector<std::size_t> hits;
  };
  const std::vector<Case> cases = {
      {"лег", {0, 1}}, {"лёг", {0, 1}}, {"ЛЕГ", {0, 1}}, {"ЛЁГ", {0, 1}}, {"елк", {2}},
      {"ёлк", {2}},    {"зен", {3}},    {"зён", {3}},    {"лёс", {4}},    {"лёгкая", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(names, c.query), c.hits) << c.query;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool hit = std::find(c.hits.begin(), c.hits.end(), i) != c.hits.end();
      EXPECT_EQ(search_rules::NameMatches(list[i], c.query), hit) << list[i] << " / " << c.query;
    }
  }
  struct Marked {
    std::string_view text, query, shown;
  };
  const std::vector<Marked> marks = {
      {"Лёгкое (слева)", "лег", "[Лёг]кое (слева)"},
      {"Легкое лёгкое", "ЛЁГ", "[Лег]кое [лёг]кое"},
      {"ЁЛКА", "ел", "[ЁЛ]КА"},
      // The Kelvin sign folds to one byte fewer: the marks still fall on the letters.
      {"\u212A\u212A Ёж", "ёж", "\u212A\u212A [Ёж]"},
      {"\u212Aёж", "kе", "[\u212Aё]ж"},
  };
  for (const auto& m : marks) {
    EXPECT_EQ(search_rules::Highlight(m.text, m.query, "[", "]"), m.shown) << m.text << " / " << m.query;
    bool keeps = false;
    const std::string folded = search_rules::FoldedText(m.text, keeps);
    if (!keeps) continue;
    std::string shown;
    search_rules::AppendFoldedHighlight(shown, m.text, folded, search_rules::FoldedText(m.query), "[", "]");
    EXPECT_EQ(shown, m.shown) << m.text;
  }
}

}  // namespace
}  // namespace velmora
