/*
 * Checks the fixed section table against literal expectations: the number of sections and entries,
 * the numbering of ids and labels, and what lookups give for unknown input. The tests read the
 * table through static calls and share no state, so they can run in any order. Where the wording
 * of a key doesn't matter, two lookups are compared with each other instead of with a literal.
 */
#include <gtest/gtest.h>

#include "learning/SectionTable.h"

namespace velmora::learning {
namespace {

TEST(SectionTableTest, SectionsHoldTheirNumberedEntriesInOrder) {
  const std::vector<std::size_t> counts = {5, 12, 16, 2, 2, 2};
  ASSERT_EQ(SectionTable::AllSections().size(), counts.size());
  std::size_t total = 0;
  for (std::size_t row = 0; row < counts.size(); ++row) {
    const auto& section = SectionTable::AllSections()[row];
    auto entries = SectionTable::GetEntriesOfSection(section.Id());
    ASSERT_EQ(entries.size(), counts[row]) << section.Id();
    for (std::size_t k = 0; k < entries.size(); ++k) {
      // Ids count from one while k counts from zero, so the third entry of "organ" has k = 2 and
      // must be "organ-3".
      EXPECT_EQ(entries[k].Id(), section.Id() + "-" + std::to_string(k + 1));
      EXPECT_TRUE(entries[k].Label().ends_with(" " + std::to_string(k + 1)));
    }
    total += entries.size();
  }
  // 5 + 12 + 16 + 2 + 2 + 2 = 39, so adding an entry means changing both counts and this sum.
  EXPECT_EQ(total, 39u);
  EXPECT_EQ(SectionTable::GetPrimarySections().size(), 3u);
}

TEST(SectionTableTest, LookupsFallBackToTheFirstSection) {
  const auto& first = SectionTable::AllSections()[0];
  const auto& fourth = SectionTable::AllSections()[3];
  // Only the primary sections are searched.
  EXPECT_EQ(SectionTable::FindSectionEntries(fourth.Id()), first);
  EXPECT_EQ(SectionTable::FindSectionEntries(SectionTable::AllSections()[2].Id()), SectionTable::AllSections()[2]);
  EXPECT_EQ(SectionTable::GetEntriesOfSection(fourth.Id()).size(), 2u);
  EXPECT_EQ(SectionTable::GetEntriesOfSection("nowhere").size(), 5u);
  EXPECT_EQ(SectionTable::GetSectionEntryTitleKey(""), SectionTable::GetSectionEntryTitleKey(first.Id()));
  EXPECT_EQ(SectionTable::GetSectionEntryIconKey("nowhere"), SectionTable::GetSectionEntryIconKey(first.Id()));
  EXPECT_NE(SectionTable::GetSectionEntryTitleKey(fourth.Id()), SectionTable::GetSectionEntryTitleKey(first.Id()));
  EXPECT_EQ(SectionTable::GetSectionEntryKey(first.Id()), "");
  EXPECT_NE(SectionTable::GetSectionEntryKey("organ-16"), "");
}

TEST(SectionTableTest, SectionOfAnEntryIgnoresCase) {
  struct Case {
    std::string entryId;
    bool found;
    std::string section;
  };
  const std::vector<Case> cases = {
      {"ORGAN-16", true, "organ"},
      {"skin-2", true, "skin"},
      {"BASICS-anything", true, "bone"},
      {"  ", false, ""},
      {"organ-17", false, ""},
  };
  for (const auto& c : cases) {
    // The output starts out filled, so the unfound cases prove that a failed lookup clears it
    // instead of leaving the old section behind.
    std::string section = "stale";
    EXPECT_EQ(SectionTable::GetSectionDescriptors(c.entryId, section), c.found) << c.entryId;
    EXPECT_EQ(section, c.section) << c.entryId;
  }
}

}  // namespace
}  // namespace velmora::learning
