/*
 * Pins how free text becomes a structure type or a body region, and how those turn back into
 * names. Type texts are cut to their first comma-separated entry, trimmed and lower-cased before
 * they are matched; variant names also lose one side suffix. The tests walk the raw enumeration
 * values, including some beyond both ends, so a value added or renumbered shows up here. The name
 * lists are compared with their order, since they are ordered lists and not sets.
 */
#include "app/structure/StructureTypeNames.h"

#include <gtest/gtest.h>

#include <set>

#include "app/structure/StructureNameText.h"

namespace velmora {
namespace {

// Lets the loops and tables use raw numbers, including ones such as 99 or -1 that name no type.
StructureType T(int value) { return static_cast<StructureType>(value); }

TEST(StructureTypeNamesTest, TheTypeTokenIsTheFirstEntryTrimmedAndLowerCased) {
  EXPECT_EQ(StructureTypeNames::GetStructureTypeToken("  Muscle  , skeletal, upper"), "muscle");
  // An empty first entry gives an empty token; the search does not move on to bone.
  EXPECT_EQ(StructureTypeNames::GetStructureTypeToken(", bone"), "");
  // Only the outer spaces go, so a name of two words keeps the space inside it.
  EXPECT_EQ(StructureTypeNames::GetStructureTypeToken("  Cranial Nerve "), "cranial nerve");
  EXPECT_EQ(StructureTypeNames::GetStructureTypeToken(" \t "), "");
  EXPECT_EQ(StructureTypeNames::GetStructureTypeToken(""), "");
  EXPECT_EQ(StructureTypeNames::TrimLower("  ARTERY "), "artery");
  EXPECT_EQ(StructureTypeNames::TrimLower("  "), "");
}

// 26 of the 27 canonical names parse back to their own value, and three further spellings are
// accepted: 26 + 3 = 29.
TEST(StructureTypeNamesTest, TwentyNineTextsParseAndCanonicalNamesRoundTripExceptTissue) {
  std::set<std::string> accepted;
  for (int value = 1; value <= 27; ++value) {
    std::string name = StructureTypeNames::StructureTypeToName(T(value));
    ASSERT_FALSE(name.empty()) << value;
    EXPECT_EQ(name, StructureTypeNames::TrimLower(name)) << "names are lower-case and trimmed";
    EXPECT_EQ(name.find_first_of(",_+"), std::string::npos) << "names must fit content ids";
    // Starts from a value no parse yields, so the None expected after a failure shows that the
    // output was written and not left alone.
    StructureType parsed = T(99);
    bool ok = StructureTypeNames::TryParseStructureType(name, parsed);
    if (value == 25) {
      EXPECT_FALSE(ok) << "value 25's canonical name is not accepted";
      EXPECT_EQ(parsed, StructureType::None);
    } else {
      EXPECT_TRUE(ok) << name;
      EXPECT_EQ(parsed, T(value)) << name;
      accepted.insert(name);
    }
  }
  StructureType parsed;
  // Value 25 is reached through this spelling and not through its canonical name.
  ASSERT_TRUE(StructureTypeNames::TryParseStructureType("softtissue", parsed));
  EXPECT_EQ(parsed, T(25));
  ASSERT_TRUE(StructureTypeNames::TryParseStructureType(" MUSCLES ", parsed));
  EXPECT_EQ(parsed, T(12));
  ASSERT_TRUE(StructureTypeNames::TryParseStructureType("veins", parsed));
  EXPECT_EQ(parsed, T(20));
  // The set drops duplicates, so the count of 29 also proves that these three differ from the
  // canonical names.
  accepted.insert({"softtissue", "muscles", "veins"});
  EXPECT_EQ(accepted.size(), 29u);

  EXPECT_FALSE(StructureTypeNames::TryParseStructureType("", parsed));
  // Plurals are accepted word by word and not by a rule: muscles and veins parse, bones does not.
  EXPECT_FALSE(StructureTypeNames::TryParseStructureType("bones", parsed));
  // The last successful parse left 20 here, so the failures must have reset it.
  EXPECT_EQ(parsed, StructureType::None);
  EXPECT_EQ(StructureTypeNames::StructureTypeToName(T(0)), "");
  EXPECT_EQ(StructureTypeNames::StructureTypeToName(T(28)), "");
  EXPECT_EQ(StructureTypeNames::StructureTypeToName(T(-1)), "");
}

TEST(StructureTypeNamesTest, MembershipTestsUseTheTypeWordOfTheText) {
  EXPECT_TRUE(StructureTypeNames::IsStructureType("Bone, long", StructureType::Bone));
  EXPECT_TRUE(StructureTypeNames::IsStructureType("muscles", StructureType::Muscle));
  // Bone stands in the second entry, and only the first decides the type.
  EXPECT_FALSE(StructureTypeNames::IsStructureType("long, bone", StructureType::Bone));
  // The empty text parses to None, the very type asked for, and the answer must still be false.
  // Otherwise unknown texts would count as members of None.
  EXPECT_FALSE(StructureTypeNames::IsStructureType("", StructureType::None)) << "0 never matches";
  EXPECT_FALSE(StructureTypeNames::IsStructureType("unknown", StructureType::None));
  // The canonical name of this type does not parse, so the test fails even for its own type.
  EXPECT_FALSE(StructureTypeNames::IsStructureType("tissue", StructureType::Tissue));

  EXPECT_TRUE(StructureTypeNames::IsStructureTypeIn("vein, deep", {StructureType::Artery, StructureType::Vein}));
  EXPECT_FALSE(StructureTypeNames::IsStructureTypeIn("nerve", {StructureType::Artery, StructureType::Vein}));
  EXPECT_FALSE(StructureTypeNames::IsStructureTypeIn("vein", {}));
  EXPECT_FALSE(StructureTypeNames::IsStructureTypeIn("", {StructureType::None}));
}

TEST(StructureTypeNamesTest, GroupTypesAndTheSecondSet) {
  std::set<int> groups, flagged;
  // Runs past both ends of the valid range 1 to 27, so a value outside it that was wrongly flagged
  // would appear in the sets.
  for (int value = -2; value <= 30; ++value) {
    if (StructureTypeNames::IsGroupStructureType(T(value))) groups.insert(value);
    if (StructureTypeNames::StructureTypeFlags(T(value))) flagged.insert(value);
  }
  EXPECT_EQ(groups, (std::set<int>{15, 16, 17, 18}));
  EXPECT_EQ(flagged, (std::set<int>{2, 7, 8, 9, 10, 13, 19, 22, 23, 27}));
}

TEST(StructureTypeNamesTest, TheOrderedListsHoldTheirValuesCanonicalNames) {
  // Builds the expected lists from type numbers, so a changed spelling does not break the test but
  // a changed order or member does.
  auto names = [](std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int value : values) out.push_back(StructureTypeNames::StructureTypeToName(T(value)));
    return out;
  };
  EXPECT_EQ(StructureTypeNames::CanonicalTypeOrder(), names({3, 4, 12, 19, 1, 26, 5, 20, 15, 16, 17, 24, 14, 11}));
  EXPECT_EQ(StructureTypeNames::ShortTypeOrder(), names({3, 4, 12, 15, 16, 17, 1, 26, 20}));
  auto last = names({3, 4, 12});
  // This plural is an accepted spelling and not a canonical name, so it cannot come from the
  // number table and is added as text.
  last.push_back("muscles");
  EXPECT_EQ(StructureTypeNames::SkeletalMuscleTypeNames(), last);
}

TEST(StructureNameTextTest, SideSuffixesAreStrippedOnceIgnoringCase) {
  EXPECT_TRUE(StructureNameText::HasVariantSuffix("Humerus.LT"));
  EXPECT_TRUE(StructureNameText::HasVariantSuffix("upperlimb.rt"));
  // The suffix must end the text exactly, because this check does not trim. NormalizeVariantName
  // trims first, which is why it strips the suffix from a name with a trailing space.
  EXPECT_FALSE(StructureNameText::HasVariantSuffix("upperlimb.lt "));
  EXPECT_FALSE(StructureNameText::HasVariantSuffix("upperlimb_lt"));
  EXPECT_FALSE(StructureNameText::HasVariantSuffix(""));

  EXPECT_EQ(StructureNameText::NormalizeVariantName("  Humerus.LT "), "humerus");
  EXPECT_EQ(StructureNameText::NormalizeVariantName("upperlimb.lt.rt"), "upperlimb.lt") << "only the last suffix goes";
  EXPECT_EQ(StructureNameText::NormalizeVariantName("Femur"), "femur");
  // Lower-casing has to work beyond ASCII: the capital Cyrillic letter changes as well.
  EXPECT_EQ(StructureNameText::NormalizeVariantName("Плечевая кость.LT"), "плечевая кость");
  EXPECT_EQ(StructureNameText::NormalizeVariantName("   "), "");
}

TEST(StructureNameTextTest, BaseVariantNamesAreTheKnownRegionKeys) {
  // The name is normalised before the lookup, so spaces, capitals and the side do not matter.
  EXPECT_EQ(StructureNameText::GetBaseVariantOrDefault(" LowerLimb.rt"), "lowerlimb");
  EXPECT_EQ(StructureNameText::GetBaseVariantOrDefault("neck"), "neck");
  EXPECT_EQ(StructureNameText::GetBaseVariantOrDefault("pelvis"), "body") << "not a known region key";
  EXPECT_EQ(StructureNameText::GetBaseVariantOrDefault("upperlimbhand"), "body") << "an exact name, not a prefix";
  EXPECT_EQ(StructureNameText::GetBaseVariantOrDefault(""), "body");
  EXPECT_TRUE(StructureNameText::IsPairedVariantName("UPPERLIMB.lt"));
  EXPECT_TRUE(StructureNameText::IsPairedVariantName("lowerlimb"));
  EXPECT_FALSE(StructureNameText::IsPairedVariantName("head"));
  // A side suffix does not make a region paired; the base name decides.
  EXPECT_FALSE(StructureNameText::IsPairedVariantName("trunk.rt"));

  const std::vector<std::string> expected = {"body", "upperlimb", "head", "lowerlimb", "neck", "trunk"};
  for (int value = 1; value <= 6; ++value) {
    auto name = StructureNameText::BaseVariantToName(static_cast<BaseVariant>(value));
    // The values start at 1 and the vector at 0, so value 4 is compared with entry 3, lowerlimb.
    EXPECT_EQ(name, expected[static_cast<std::size_t>(value - 1)]);
    BaseVariant parsed = BaseVariant::None;
    // The added suffix shows that parsing strips the side before it matches the name.
    EXPECT_TRUE(StructureNameText::TryParseBaseVariant(name + ".rt", parsed)) << name;
    EXPECT_EQ(static_cast<int>(parsed), value);
  }
  // Starts from a real region, so the None below proves that a failed parse overwrites the output.
  BaseVariant parsed = BaseVariant::UpperLimb;
  EXPECT_FALSE(StructureNameText::TryParseBaseVariant("pelvis", parsed));
  EXPECT_EQ(parsed, BaseVariant::None);
  EXPECT_EQ(StructureNameText::BaseVariantToName(BaseVariant::None), "");
  EXPECT_EQ(StructureNameText::BaseVariantToName(static_cast<BaseVariant>(7)), "");

  EXPECT_EQ(StructureNameText::BodyPartVariantNames(),
            (std::vector<std::string>{"upperlimb", "head", "lowerlimb", "trunk"}));
  // The same four names as the list before, with neck added at the end; body, the default, is in
  // neither.
  EXPECT_EQ(StructureNameText::NonDefaultVariantNames(),
            (std::vector<std::string>{"upperlimb", "head", "lowerlimb", "trunk", "neck"}));
  EXPECT_EQ(StructureNameText::PairedVariantNames(), (std::vector<std::string>{"upperlimb", "lowerlimb"}));
}

}  // namespace
}  // namespace velmora
