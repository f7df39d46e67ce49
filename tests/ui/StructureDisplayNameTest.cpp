/*
 * Checks how a structure key such as "Humerus.lt" becomes the text shown to the user. Of looks up
 * the whole key first and otherwise joins the fallback, or the key itself, to a side word in the
 * current language. OfModel leaves the translated name aside and localizes the side alone, while
 * OfList names the entries of a comma-separated list one by one. The tests fill a fake
 * localization, set its language code and compare the results exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/ShellTestSupport.h"
#include "ui/localization/StructureDisplayName.h"

namespace velmora::testing {
namespace {

TEST(StructureDisplayNameTest, TheNameTablesNameTheStructureElseItsNameAndSideInTheLanguage) {
  FakeLocalization localization;
  localization.texts["en"]["Biceps brachii.rt"] = "Biceps brachii (right)";
  localization.texts["ru"]["Biceps brachii.rt"] = "Двуглавая мышца плеча (справа)";
  struct Case {
    const char* language;
    const char* key;
    const char* fallback;
    const char* shown;
  };
  const Case cases[] = {
      {"en", "Biceps brachii.rt", "", "Biceps brachii (right)"},
      {"ru", "Biceps brachii.rt", "Biceps", "Двуглавая мышца плеча (справа)"},
      // Unknown to the tables: the key (or the fallback) without its ending,
      // the side in the user's language.
      {"en", "Humerus.lt", "", "Humerus (left)"},
      {"ru", "Humerus.LT", "", "Humerus (слева)"},
      {"ru", "Humerus.lt", "Плечевая кость", "Плечевая кость (слева)"},
      {"en", "Humerus.rt", "Humerus.rt", "Humerus (right)"},
      {"de", "Heart", "", "Heart"},
      {"en", " Heart ", "", "Heart"},
      {"en", "", "Aorta", "Aorta"},
      {"en", ".lt", "", ".lt"},  // nothing before the ending: no side
  };
  // The tables stay the same for all rows and just the language code changes. In the row with
  // "Humerus.rt" as both key and fallback, the ending is cut from the fallback too, so the side
  // appears once, as "(right)".
  for (const auto& c : cases) {
    localization.code = c.language;
    EXPECT_EQ(StructureDisplayName::Of(c.key, &localization, c.fallback), c.shown) << c.language << " " << c.key;
  }
  localization.code = "ru";
  // The side word has a key of its own, and a table entry for it replaces the built-in "слева".
  localization.texts["ru"][std::string(StructureDisplayName::kLeftKey)] = "лев.";
  EXPECT_EQ(StructureDisplayName::Of("Ulna.lt", &localization), "Ulna (лев.)") << "the side from the tables";
  EXPECT_EQ(StructureDisplayName::Of("Ulna.rt", nullptr), "Ulna (right)") << "no localization: English";
}

TEST(StructureDisplayNameTest, TheModelNameIsTheKeyWithoutItsSideAndShowsWithTheLocalizedSide) {
  EXPECT_EQ(StructureDisplayName::ModelName(" Humerus.LT "), "Humerus");
  EXPECT_EQ(StructureDisplayName::ModelName("Heart"), "Heart");
  EXPECT_EQ(StructureDisplayName::ModelName(".rt"), ".rt");
  // The model's name even where the tables translate it.
  FakeLocalization localization;
  localization.code = "ru";
  // Of would show this entry, so it proves that OfModel passes over it and still takes the side in
  // Russian.
  localization.texts["ru"]["Humerus.lt"] = "Плечевая кость (слева)";
  EXPECT_EQ(StructureDisplayName::OfModel("Humerus.lt", &localization), "Humerus (слева)");
  EXPECT_EQ(StructureDisplayName::OfModel(" Heart ", &localization), "Heart");
}

TEST(StructureDisplayNameTest, AListNamesEachStructureAndKeepsOtherParts) {
  FakeLocalization localization;
  localization.texts["en"]["Biceps brachii.rt"] = "Biceps brachii (right)";
  // The three entries take three routes: a table text, a name built with its side, and a plain
  // name without one.
  EXPECT_EQ(StructureDisplayName::OfList("Biceps brachii.rt, Humerus.lt, Heart", &localization),
            "Biceps brachii (right), Humerus (left), Heart");
  EXPECT_EQ(StructureDisplayName::OfList("Quiz", &localization), "Quiz");
  EXPECT_EQ(StructureDisplayName::OfList("", &localization), "");
}

}  // namespace
}  // namespace velmora::testing
