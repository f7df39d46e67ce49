// The decorations of structure names, on ordinary names and on the hostile
// ones a model file or a stored quiz can hold (thousands of copy markers or
// blanks, which a backtracking pattern took seconds over or crashed on).
#include "scene/names/StructureNameDecorations.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ScanSteps.h"
#include "scene/names/StructureNameResolver.h"
#include "scene/structures/StructureRelationData.h"
#include "support/RepeatedText.h"

namespace velmora {
namespace {

using Decorations = StructureNameDecorations;

using velmora::testing::Repeated;

// Markers come off the end until something that is no marker stops the run, and the second
// argument says whether side markers count. "Humerus.lt (2)(Clone)" loses "(Clone)", "(2)" with
// the blank before it and ".lt" when it is true; when it is false the run stops at ".lt". A number
// marker after a dot has three digits, so "Rib.0012" stays whole. A blank before a side marker
// stays, as in "Deltoid .lt".
TEST(StructureNameDecorationsTest, TheLongestRunOfDecorationsEndingTheNameGoes) {
  struct Case {
    std::string name;
    std::string withSides;
    std::string withoutSides;
  };
  const Case cases[] = {
      {"Humerus.lt (2)(Clone)", "Humerus", "Humerus.lt"},
      {"Humerus.RT.001 (CLONE)", "Humerus", "Humerus.RT"},
      {"Deltoid \t(3)", "Deltoid", "Deltoid"},
      {"Deltoid .lt", "Deltoid ", "Deltoid .lt"},
      {"Rib.0012", "Rib.0012", "Rib.0012"},
      {"Rib.012.lt", "Rib", "Rib.012.lt"},
      {"Rib (2) x", "Rib (2) x", "Rib (2) x"},
      {"Rib ()", "Rib ()", "Rib ()"},
      {"Rib (clone", "Rib (clone", "Rib (clone"},
      {"Rib (2) ", "Rib (2) ", "Rib (2) "},
      {"(1)", "", ""},
      {".lt", "", ".lt"},
      {"", "", ""},
      {"Плечевая кость.LT (2)", "Плечевая кость", "Плечевая кость.LT"},
      // Hostile names: ten thousand markers, at the end and before a letter;
      // 4 KB of blanks inside.
      {"Humerus" + Repeated("(1)", 10'000), "Humerus", "Humerus"},
      {"Humerus" + Repeated("(1)", 10'000) + "x", "Humerus" + Repeated("(1)", 10'000) + "x",
       "Humerus" + Repeated("(1)", 10'000) + "x"},
      {"Humerus" + std::string(4096, ' ') + "x", "Humerus" + std::string(4096, ' ') + "x",
       "Humerus" + std::string(4096, ' ') + "x"},
      {"Humerus" + std::string(4096, ' ') + "(7)", "Humerus", "Humerus"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decorations::StripDecorations(c.name, true), c.withSides) << c.name.substr(0, 40);
    EXPECT_EQ(Decorations::StripDecorations(c.name, false), c.withoutSides) << c.name.substr(0, 40);
  }
  // The two callers: lookup names keep a "!keep" name whole; relation names
  // are trimmed first.
  EXPECT_EQ(StructureNameResolver::NormalizeStructureName("Rib.lt(Clone)"), "Rib");
  // The name ends in a copy marker and still comes back untouched, because "!keep" inside it
  // switches the stripping off.
  EXPECT_EQ(StructureNameResolver::NormalizeStructureName("Rib.lt!keep(Clone)"), "Rib.lt!keep(Clone)");
  // The trim has to come first: the blank at the end would stop the run at once, as the row "Rib
  // (2) " above shows.
  EXPECT_EQ(StructureRelationData::StripCopyMarkers("  Rib.lt (2) "), "Rib.lt");
}

// Pin words go from both ends in either letter case, then one side marker: "Femur.lt.rt" gives
// "Femur.lt". A pin word must stand alone, so "Hairpins" stays whole, while the dot in "Hair.pins"
// is boundary enough. At the front, "of" needs blanks on both sides.
TEST(StructureNameDecorationsTest, MarkerParentsLoseTheirPinWordsThenOneSide) {
  const std::pair<std::string, std::string> cases[] = {
      {"Humerus.lt pins", "Humerus"},
      {"Humerus  PIN", "Humerus"},
      {"Pins of  Femur", "Femur"},
      {"pin of\tFemur.rt", "Femur"},
      {"pins of Femur pins", "Femur"},
      {"Pinsof Femur", "Pinsof Femur"},
      {"pins ofFemur", "pins ofFemur"},
      {"Hairpins", "Hairpins"},
      {"Hair.pins", "Hair."},
      {"pins", ""},
      {"Femur.lt.rt", "Femur.lt"},
      {"Femur" + std::string(4096, ' ') + "pins", "Femur"},
      {"pins" + std::string(4096, ' ') + "of" + std::string(4096, ' ') + "x", "x"},
  };
  for (const auto& [name, parent] : cases) EXPECT_EQ(Decorations::StripPinWords(name), parent) << name.substr(0, 40);
}

TEST(StructureNameDecorationsTest, CopyNumbersBlankRunsAndTypeGroups) {
  // One number in brackets goes from the end with the blanks around it; "rib (2)(3)" keeps its
  // "(2)", where StripDecorations would take the whole run.
  const std::pair<std::string, std::string> copies[] = {
      {"rib (2) ", "rib"},  {"rib(12)", "rib"},       {"rib (2) x", "rib (2) x"},
      {"rib ()", "rib ()"}, {"(3)", ""},              {"rib (2)(3)", "rib (2)"},
      {"rib 2)", "rib 2)"}, {"rib" + std::string(40 * 1024, ' ') + "(1)", "rib"},
  };
  for (const auto& [text, stripped] : copies) EXPECT_EQ(Decorations::StripCopyNumber(text), stripped) << text.substr(0, 40);
  // Underscores and tabs count as blanks. A run becomes one space and the ends are not trimmed, so
  // "_a_" gives " a ".
  const std::pair<std::string, std::string> blanks[] = {
      {"a  _\tb", "a b"}, {"_a_", " a "}, {"", ""}, {"a" + std::string(40 * 1024, ' ') + "b", "a b"},
  };
  for (const auto& [text, collapsed] : blanks) EXPECT_EQ(Decorations::CollapseBlankRuns(text), collapsed);
  // Side markers are matched in lower case and must not run on into a letter, digit or underscore.
  // They are judged on the text as given: "muscle.lt2" loses its digit but keeps ".lt", although
  // the marker then ends the result.
  const std::pair<std::string, std::string> types[] = {
      {"muscle.lt, upper limb 2", "muscle, upper limb "},
      {"muscle.rt", "muscle"},
      {"muscle.lt2", "muscle.lt"},
      {"muscle.LT", "muscle.LT"},
      {"bone.ltx 12.rt_", "bone.ltx .rt_"},
      {"vein" + Repeated("1", 100 * 1024), "vein"},
  };
  for (const auto& [text, group] : types) EXPECT_EQ(Decorations::WithoutSidesAndDigits(text), group) << text.substr(0, 40);
}

// Four times the name may cost little more than four times the steps.
TEST(StructureNameDecorationsTest, TheWorkGrowsLinearlyWithTheName) {
  const std::function<std::string(std::size_t)> hostile[] = {
      [](std::size_t n) { return "x" + Repeated("(1)", n) + "x"; },
      [](std::size_t n) { return "x" + Repeated("(1)", n); },
      [](std::size_t n) { return "x" + Repeated(" ", n) + "x" + Repeated(" (clone)", n) + ".lt"; },
      [](std::size_t n) { return Repeated(".001", n) + Repeated("(", n) + Repeated("1", n) + " pins"; },
      [](std::size_t n) { return "pins" + Repeated(" ", n) + "of" + Repeated("\t", n) + Repeated("_", n) + "(2)" + Repeated(" ", n); },
  };
  // Gives the steps counted for one name over the six calls. The first Take discards what earlier
  // scans have left in the counter.
  auto steps = [](const std::string& name) {
    engine::ScanSteps::Take();
    Decorations::StripDecorations(name, true);
    Decorations::StripDecorations(name, false);
    Decorations::StripPinWords(name);
    Decorations::CollapseBlankRuns(Decorations::StripCopyNumber(name));
    Decorations::WithoutSidesAndDigits(name);
    return engine::ScanSteps::Take();
  };
  constexpr std::size_t kSmall = 2000;
  for (std::size_t i = 0; i < std::size(hostile); ++i) {
    const std::string small = hostile[i](kSmall);
    const std::string large = hostile[i](4 * kSmall);
    // Without a lower bound, scans that counted nothing would pass the limits below, since 0 is
    // within both.
    EXPECT_GT(steps(small), small.size()) << "name " << i;
    // Linear work gives a factor near 4 and quadratic work one near 16, so 5 parts them and leaves
    // room for fixed costs.
    EXPECT_LE(steps(large), 5 * steps(small)) << "name " << i;
    // This caps the cost per character as well: the first large name has 24,002 characters, so its
    // six calls may take 192,016 steps.
    EXPECT_LE(steps(large), 8 * large.size()) << "name " << i;
  }
}

}  // namespace
}  // namespace velmora
