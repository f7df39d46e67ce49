/*
 * Checks UTF-8 text helpers and number conversions, mostly through tables of inputs and expected
 * results. Strings are stored as UTF-8 and searches answer in byte offsets, while lengths,
 * substrings and ordering follow UTF-16 code units, so many cases use characters whose byte and
 * unit counts differ. Comparison, search, hashing and ordered containers must share one idea of
 * ignoring case, or a key found one way would be missed another. The number tests fix one
 * culture-independent text form and check that finite values survive writing and reading back.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/TextNumber.h"

#include <unicode/uchar.h>

namespace engine::text {
namespace {

using SC = StringComparison;

// One pair of strings and whether they match when case is ignored; exact equality is worked out
// from the strings themselves.
struct EqualityCase {
  std::string a;
  std::string b;
  bool equalIgnoringCase;
};

TEST(TextCompare, IgnoreCaseEqualityFoldsEveryScriptButKeepsTurkishIsApart) {
  const std::vector<EqualityCase> cases = {
      {"Heart", "hEART", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"Сердце", "сЕРДЦЕ", true},            // Cyrillic
      {"Ёлка", "ёЛКА", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true},          // Greek, final sigma included
      {"σ", "ς", true},
      {"Kelvin \u212A", "kelvin k", true},   // KELVIN SIGN folds to k
      {"ſ", "S", true},                      // long s
      {"İ", "i", false},                     // dotted capital I is not i
      {"ı", "I", false},                     // dotless i is not I
      {"İ", "İ", true},
      {"straße", "STRASSE", false},          // simple folding: ß is one letter
      {"a\xFF", "A\xFF", true},              // ill-formed bytes compare as U+FFFD
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equalIgnoringCase);
    EXPECT_EQ(Equals(c.a, c.b, SC::OrdinalIgnoreCase), c.equalIgnoringCase);
    // Ordering compares upper-case forms while equality compares folded ones, yet 0 must mean
    // equal in both. KELVIN SIGN is its own upper case, so upper-casing alone would keep it apart
    // from k.
    EXPECT_EQ(CompareIgnoreCase(c.a, c.b) == 0, c.equalIgnoringCase);
    EXPECT_EQ(Equals(c.a, c.b), c.a == c.b);
    // Equal keys must share a hash, or an unordered container would miss them. Unequal keys may
    // collide, so nothing is asked of them.
    if (c.equalIgnoringCase) EXPECT_EQ(IgnoreCaseHash{}(c.a), IgnoreCaseHash{}(c.b));
  }
}

TEST(TextCompare, FoldCaseFastPathsAgreeWithUnicodeSimpleFolding) {
  // Covers the whole code point range, surrogates included, with ICU as the reference. ASSERT
  // stops at the first mismatch, which avoids a flood of failures.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    ASSERT_EQ(FoldCase(c), static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)))
        << std::hex << unsigned(c);
  }
}

TEST(TextCompare, OrdinalOrderIsUtf16OrderAndIgnoreCaseOrderUsesUpperCase) {
  EXPECT_LT(Compare("a", "b"), 0);
  EXPECT_GT(Compare("b", "a"), 0);
  EXPECT_LT(Compare("ab", "abc"), 0);
  EXPECT_EQ(Compare("same", "same"), 0);
  // Plain order goes by code value: B is 0x42 and a is 0x61, so capitals come first.
  EXPECT_LT(Compare("B", "a"), 0);
  // A character above U+FFFF (surrogate pair) sorts before U+E000..U+FFFF.
  EXPECT_LT(Compare("\U0001F600", "\uFF21"), 0);
  // U+1F600 begins with the unit 0xD83D, which is below 0xFF21. Comparing UTF-8 bytes would give
  // the opposite answer, as 0xF0 is above 0xEF.
  EXPECT_GT(Compare("\uFF21", "\U0001F600"), 0);
  EXPECT_LT(Compare("\u00E9", "\U0001F600"), 0);
  // Ignore-case order compares upper-case forms: "a" < "_" because "A" < "_".
  EXPECT_LT(CompareIgnoreCase("a", "_"), 0);
  EXPECT_LT(CompareIgnoreCase("apple", "BANANA"), 0);
  EXPECT_LT(CompareIgnoreCase("Ёж", "ЯБЛОКО"), 0);

  std::vector<std::string> names = {"banana", "Apple", "_x", "apple2", "Cherry"};
  std::sort(names.begin(), names.end(), IgnoreCaseLess{});
  // The underscore (0x5F) comes last because it lies above Z (0x5A). "Apple" precedes "apple2" as
  // its prefix.
  EXPECT_EQ(names, (std::vector<std::string>{"Apple", "apple2", "banana", "Cherry", "_x"}));
}

TEST(TextCompare, IgnoreCaseContainersFindCyrillicKeysWithAnyCase) {
  std::unordered_map<std::string, int, IgnoreCaseHash, IgnoreCaseEqual> names;
  names["Сердце"] = 1;
  names["Liver"] = 2;
  // Overwrites the value 1 with 3 and adds no entry, so the size stays at 2.
  names["СЕРДЦЕ"] = 3;  // the same key
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.at("сердце"), 3);
  std::string_view key = "LIVER";
  ASSERT_NE(names.find(key), names.end());  // transparent lookup with a view
  EXPECT_EQ(names.find(key)->second, 2);

  // The comparer alone decides which keys are the same here, so "a" finds "A".
  std::map<std::string, int, IgnoreCaseLess> ordered{{"b", 1}, {"A", 2}};
  EXPECT_EQ(ordered.count("a"), 1u);
  EXPECT_EQ(ordered.begin()->first, "A");
}

// A search and the span it should give, as a byte offset and a byte length in the searched text;
// nullopt means no match.
struct FindCase {
  std::string text;
  std::string value;
  SC comparison;
  std::optional<TextSpan> expected;
};

TEST(TextSearch, FindReturnsByteSpansOfOrdinalAndIgnoreCaseMatches) {
  const std::vector<FindCase> cases = {
      {"Left Kidney", "kidney", SC::Ordinal, std::nullopt},
      {"Left Kidney", "kidney", SC::OrdinalIgnoreCase, TextSpan{5, 6}},
      {"Левая почка", "ПОЧКА", SC::OrdinalIgnoreCase, TextSpan{11, 10}},
      {"Левая почка", "почка", SC::Ordinal, TextSpan{11, 10}},
      {"x\u212Ay", "k", SC::OrdinalIgnoreCase, TextSpan{1, 3}},  // match longer than value
      {"xky", "\u212A", SC::OrdinalIgnoreCase, TextSpan{1, 1}},  // and shorter
      {"abc", "", SC::OrdinalIgnoreCase, TextSpan{0, 0}},
      {"ab", "abc", SC::OrdinalIgnoreCase, std::nullopt},
      {"a.b(c", ".B(", SC::OrdinalIgnoreCase, TextSpan{1, 3}},   // literal, no patterns
      {"İstanbul", "istanbul", SC::OrdinalIgnoreCase, std::nullopt},
  };
  // Offsets count bytes: in the Cyrillic rows five two-byte letters and a space put the match at
  // 11. Contains and IndexOf must agree with Find on each row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.value);
    EXPECT_EQ(Find(c.text, c.value, c.comparison), c.expected);
    EXPECT_EQ(Contains(c.text, c.value, c.comparison), c.expected.has_value());
    EXPECT_EQ(IndexOf(c.text, c.value, c.comparison),
              c.expected ? c.expected->offset : std::string::npos);
  }
  // Starting at offset 2 skips the match at 1, and the answer is still counted from the start of
  // the text.
  EXPECT_EQ(IndexOf("abcabc", "BC", SC::OrdinalIgnoreCase, 2), 4u);
  EXPECT_EQ(LastIndexOf("abcabc", "BC", SC::OrdinalIgnoreCase), 4u);
  EXPECT_EQ(LastIndexOf("abcabc", "bc"), 4u);
  // Three two-byte letters come before this one, so its byte offset is 6, not 3.
  EXPECT_EQ(IndexOf("мышца", U'ц'), 6u);
  EXPECT_TRUE(Contains("a|b", U'|'));
}

TEST(TextSearch, StartsAndEndsWithInBothModes) {
  EXPECT_TRUE(StartsWith("Part_Heart", "part_", SC::OrdinalIgnoreCase));
  EXPECT_FALSE(StartsWith("Part_Heart", "part_"));
  EXPECT_TRUE(EndsWith("Мышца.L", ".l", SC::OrdinalIgnoreCase));
  EXPECT_TRUE(EndsWith("МЫШЦА", "шца", SC::OrdinalIgnoreCase));
  // A value longer than the text cannot match, even though the text is the tail of the value.
  EXPECT_FALSE(EndsWith("шца", "мышца", SC::OrdinalIgnoreCase));
  EXPECT_TRUE(EndsWith("anything", "", SC::OrdinalIgnoreCase));
  // The sign takes three bytes and K one, so a suffix test that cut the text by the byte length of
  // the value would fail here.
  EXPECT_TRUE(EndsWith("x\u212A", "K", SC::OrdinalIgnoreCase));
  EXPECT_FALSE(EndsWith("Name_l", "_L"));
}

TEST(TextSearch, ReplaceAndReplaceEachKeepTheOccurrencesOwnLetters) {
  EXPECT_EQ(Replace("a\\b\\c", "\\", "/"), "a/b/c");
  // Matches are taken from left to right without overlap: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  // An empty value matches nothing here, unlike in Find, where it matches at 0. Replacing at each
  // empty match would have no natural end.
  EXPECT_EQ(Replace("text", "", "x"), "text");
  EXPECT_EQ(Replace("One one ONE", "one", "1", SC::OrdinalIgnoreCase), "1 1 1");
  // Receives the letters as they stand in the text, not as in the search value, so the wrapped
  // word keeps its capital.
  auto wrap = [](std::string_view match) { return "<b>" + std::string(match) + "</b>"; };
  EXPECT_EQ(ReplaceEach("Большая Грудная мышца", "грудная", SC::OrdinalIgnoreCase, wrap),
            "Большая <b>Грудная</b> мышца");
  EXPECT_EQ(ReplaceEach("a.b A.B", "a.b", SC::OrdinalIgnoreCase, wrap), "<b>a.b</b> <b>A.B</b>");
}

TEST(TextSplit, SplitHonoursRemoveEmptyAndTrim) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a,,b", ','), (V{"a", "", "b"}));
  EXPECT_EQ(Split("a,,b", ',', SplitRemoveEmpty), (V{"a", "b"}));
  // Trimming alone keeps a piece that has become empty.
  EXPECT_EQ(Split(" a , ,b ", ',', SplitTrim), (V{"a", "", "b"}));
  // Trimming comes before the test for empty pieces, so the middle piece, a single space, is
  // dropped as well.
  EXPECT_EQ(Split(" a , ,b ", ',', SplitTrim | SplitRemoveEmpty), (V{"a", "b"}));
  // Empty text still gives one empty piece unless empty pieces are removed.
  EXPECT_EQ(Split("", ','), (V{""}));
  EXPECT_EQ(Split("", ',', SplitRemoveEmpty), V{});
  // The separator is matched whole, so the single bar at the end stays in the last piece.
  EXPECT_EQ(Split("k1||k2|", "||"), (V{"k1", "k2|"}));
  // An empty separator splits nothing and the text comes back as one piece.
  EXPECT_EQ(Split("abc", ""), (V{"abc"}));
  EXPECT_EQ(Join(V{"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(Join(V{}, ", "), "");
}

TEST(TextCase, InvariantCaseMappingIsOneToOne) {
  EXPECT_EQ(ToUpper("ru-ru"), "RU-RU");
  EXPECT_EQ(ToUpper("ёжик в тумане"), "ЁЖИК В ТУМАНЕ");
  EXPECT_EQ(ToLower("ΣΟΦΊΑ"), "σοφία");      // no final-sigma context rule
  EXPECT_EQ(ToUpper("straße"), "STRAßE");    // ß keeps itself
  EXPECT_EQ(ToUpper("ı"), "ı");
  EXPECT_EQ(ToLower("İ"), "İ");
  EXPECT_EQ(ToUpper("i"), "I");              // never the Turkish dotted capital
  EXPECT_EQ(ToUpper("debug"), "DEBUG");
  // These are a title-case letter, a ligature whose full upper case would be two letters, and a
  // surrogate pair. Mapping must keep the UTF-16 length, so an index into the original still fits
  // the result.
  for (std::string s : {"ǅungla", "ﬀ", "x\U0001F600y"}) {
    EXPECT_EQ(Utf16Length(ToUpper(s)), Utf16Length(s)) << s;
    EXPECT_EQ(Utf16Length(ToLower(s)), Utf16Length(s)) << s;
  }
}

TEST(TextWhiteSpace, TheWhiteSpaceSetIsExactlyTheApplicationsSet) {
  const std::u32string white = U"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005"
                               U"\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
  // The scan runs past U+3000, the highest entry in the set, so a missing character and an extra
  // one below 0x3100 both show up. U+0000 is expected not to be white space.
  for (char32_t c = 0; c < 0x3100; ++c) {
    EXPECT_EQ(IsWhiteSpace(c), white.find(c) != std::u32string::npos) << std::hex << unsigned(c);
  }
  EXPECT_FALSE(IsWhiteSpace(0x200B));  // zero width space
  EXPECT_FALSE(IsWhiteSpace(0xFEFF));  // byte order mark
  EXPECT_FALSE(IsWhiteSpace(0x180E));
}

TEST(TextWhiteSpace, TrimAndBlankChecks) {
  // Mixes ASCII and multi-byte white space at both ends, so trimming has to step by whole
  // characters.
  const std::string padded = "\u3000\t Heart\u00A0\r\n";
  EXPECT_EQ(Trim(padded), "Heart");
  EXPECT_EQ(TrimStart(padded), "Heart\u00A0\r\n");
  EXPECT_EQ(TrimEnd(padded), "\u3000\t Heart");
  EXPECT_EQ(TrimView(" \u200B "), "\u200B");
  // The second argument is a set of characters, not a prefix or suffix, so both kinds of quote go
  // in whatever order they stand.
  EXPECT_EQ(Trim("\"'path'\"", "\"'"), "path");
  // Only the start is trimmed, though the set holds both marks; each mark is two bytes long and is
  // removed whole.
  EXPECT_EQ(TrimStart("««x»»", "«»"), "x»»");
  EXPECT_EQ(TrimEnd("««x»»", "«»"), "««x");

  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \u2028\u00A0"));
  // A null C string and an empty optional count as blank, so callers need no check of their own
  // first.
  EXPECT_TRUE(IsBlank(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(IsBlank(std::optional<std::string>{}));
  EXPECT_FALSE(IsBlank(std::string(" x ")));
  EXPECT_FALSE(IsBlank("\u200B"));
  EXPECT_TRUE(IsEmpty(std::optional<std::string>{}));
  EXPECT_TRUE(IsEmpty(""));
  // Empty means no characters at all; a lone space is blank but not empty.
  EXPECT_FALSE(IsEmpty(" "));
}

TEST(TextUtf16, LengthsAndIndicesCountUtf16CodeUnits) {
  const std::string text = "aЖ😀b";  // 1 + 2 + 4 + 1 bytes; 1 + 1 + 2 + 1 units
  EXPECT_EQ(Utf16Length(text), 5u);
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length("\xE2\x82"), 1u);  // a cut sequence is one U+FFFD
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 0), 0u);
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 2), 3u);
  // Characters start at units 0, 1, 2 and 4 and at bytes 0, 1, 3 and 7. Unit 3 is the second half
  // of the emoji, so it maps back to the emoji's first byte.
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 3), 3u);  // between the surrogates
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 4), 7u);
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 5), 8u);
  // Index 5 is the end and valid, while 6 is beyond it and gives npos. The opposite conversion
  // clamps instead: offset 99 gives 5.
  EXPECT_EQ(Utf8OffsetFromUtf16Index(text, 6), std::string::npos);
  EXPECT_EQ(Utf16IndexFromUtf8Offset(text, 3), 2u);
  EXPECT_EQ(Utf16IndexFromUtf8Offset(text, 5), 2u);  // inside the emoji
  EXPECT_EQ(Utf16IndexFromUtf8Offset(text, 7), 4u);
  EXPECT_EQ(Utf16IndexFromUtf8Offset(text, 99), 5u);

  // Start and length are in UTF-16 units: one for the letter and two for the emoji make 3.
  EXPECT_EQ(Substring(text, 1, 3), "Ж😀");
  EXPECT_EQ(Substring(text, 4), "b");
  // A start equal to the length is allowed and gives an empty string; one more throws. A length
  // that runs past the end, such as 4 + 2 against 5, throws too and is not shortened.
  EXPECT_EQ(Substring(text, 5), "");
  EXPECT_THROW(Substring(text, 6), std::out_of_range);
  EXPECT_THROW(Substring(text, 4, 2), std::out_of_range);
  // Unlike Substring, this accepts a limit beyond the end, and it backs off to a whole character
  // when the limit falls inside a pair.
  EXPECT_EQ(TruncateUtf16(text, 3), "aЖ");  // the emoji does not fit half
  EXPECT_EQ(TruncateUtf16(text, 4), "aЖ😀");
  EXPECT_EQ(TruncateUtf16(text, 100), text);
}

// The cursor answers as the two functions do, in any order of queries, and
// a run of ascending queries over a long text steps over it only once.
TEST(TextUtf16, CursorAgreesWithTheFunctionsAndWalksOnFromItsLastAnswer) {
  // The literal is split because a hex escape takes in all hex digits that follow, and c is one.
  const std::string text = "aЖ😀b\xE2\x82" "c";  // a cut sequence is one U+FFFD
  const std::size_t units = Utf16Length(text);
  Utf16Cursor cursor(text);
  for (int pass = 0; pass < 2; ++pass) {
    // Goes one past the end so that the out-of-range answers are compared as well.
    for (std::size_t k = 0; k <= units + 1; ++k) {
      // The descending pass makes the cursor move back from its last position, where one that only
      // walks forward would answer wrongly.
      const std::size_t i = pass == 0 ? k : units + 1 - k;  // ascending, then descending
      EXPECT_EQ(cursor.Utf8Offset(i), Utf8OffsetFromUtf16Index(text, i)) << i;
    }
    for (std::size_t k = 0; k <= text.size() + 1; ++k) {
      const std::size_t b = pass == 0 ? k : text.size() + 1 - k;
      EXPECT_EQ(cursor.Utf16Index(b), Utf16IndexFromUtf8Offset(text, b)) << b;
    }
  }

  std::string lesson;
  // Each word is 11 bytes but 6 units, giving 120000 units in all. Each character here is one
  // unit, so any index survives the trip to bytes and back.
  for (int i = 0; i < 20000; ++i) lesson += "Кость ";
  Utf16Cursor walker(lesson);
  const std::size_t length = Utf16Length(lesson);
  for (std::size_t i = 0; i <= length; i += 3) {
    ASSERT_EQ(walker.Utf16Index(walker.Utf8Offset(i)), i);
  }
  // Both kinds of query share one position, so 40001 round trips together take at most 120000
  // steps. Starting again from the front for each query would take billions.
  EXPECT_LE(walker.Steps(), length);
}

TEST(TextUtf16, ConversionsRoundTripAndRepairIllFormedInput) {
  const std::string text = "Мозг 🧠 brain";
  EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
  EXPECT_EQ(ToUtf16(text).size(), Utf16Length(text));
  EXPECT_EQ(FromUtf32(ToUtf32(text)), text);
  // The literal is split so that b is not read as part of the hex escape.
  EXPECT_EQ(FromUtf16(u"a\xD800" u"b"), "a\uFFFDb");  // lone surrogate
  EXPECT_EQ(ToUtf16("\xC3"), u"\uFFFD");
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_FALSE(IsValidUtf8("ab\xC0\xAF"));   // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // encoded surrogate
  EXPECT_EQ(SanitizeUtf8("ok\xE2\x82"), "ok\uFFFD");
  EXPECT_EQ(SanitizeUtf8(text), text);
  // 0x110000 is one above the last code point, so it becomes the replacement character.
  EXPECT_EQ(FromCodePoint(0x110000), "\uFFFD");

  std::vector<std::pair<char32_t, std::size_t>> seen;
  // Iteration gives each character with the byte offset where it starts, so the offsets grow by
  // the encoded length: 0, 1, 3.
  for (CodePoint cp : CodePoints("aЖ😀")) seen.emplace_back(cp.value, cp.offset);
  EXPECT_EQ(seen, (std::vector<std::pair<char32_t, std::size_t>>{{U'a', 0}, {U'Ж', 1}, {U'😀', 3}}));
}

TEST(TextCategories, CategoriesFollowUnicodeGeneralCategories) {
  // One character and the answer expected from each category test.
  struct Case {
    char32_t c;
    bool letter, digit, symbol, punctuation, upper, lower;
  };
  const std::vector<Case> cases = {
      {U'a', true, false, false, false, false, true},
      {U'Ж', true, false, false, false, true, false},
      {U'ж', true, false, false, false, false, true},
      {U'中', true, false, false, false, false, false},
      {U'7', false, true, false, false, false, false},
      {U'٣', false, true, false, false, false, false},  // Arabic-Indic digit
      {U'+', false, false, true, false, false, false},
      {U'€', false, false, true, false, false, false},
      {U'😀', false, false, true, false, false, false},
      {U'-', false, false, false, true, false, false},
      {U'«', false, false, false, true, false, false},
      {U'_', false, false, false, true, false, false},
      {U' ', false, false, false, false, false, false},
  };
  // The ideograph is a letter that is neither upper nor lower case, so IsUpper and IsLower cannot
  // be treated as opposites. The space belongs to none of these categories.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(IsLetter(c.c), c.letter);
    EXPECT_EQ(IsDigit(c.c), c.digit);
    EXPECT_EQ(IsLetterOrDigit(c.c), c.letter || c.digit);
    EXPECT_EQ(IsSymbol(c.c), c.symbol);
    EXPECT_EQ(IsPunctuation(c.c), c.punctuation);
    EXPECT_EQ(IsUpper(c.c), c.upper);
    EXPECT_EQ(IsLower(c.c), c.lower);
  }
}

TEST(TextCategories, ContainsCyrillicCoversU0400ToU052F) {
  EXPECT_TRUE(ContainsCyrillic("Heart Сердце"));
  EXPECT_TRUE(ContainsCyrillic("\u0400"));
  EXPECT_TRUE(ContainsCyrillic("x\u052F"));
  EXPECT_FALSE(ContainsCyrillic("\u0530"));  // Armenian, just above
  EXPECT_FALSE(ContainsCyrillic("\u03FF"));  // Greek, just below
  EXPECT_FALSE(ContainsCyrillic("plain English text"));
  EXPECT_FALSE(ContainsCyrillic("\xD0"));    // a cut lead byte
  // Crosses both ends of the block. U+052F and U+0530 share the lead byte 0xD4 and differ only in
  // the second byte, so a scan of lead bytes alone would fail at the upper end.
  for (char32_t c = 0x380; c < 0x560; ++c) {
    EXPECT_EQ(ContainsCyrillic(FromCodePoint(c)), IsCyrillic(c)) << std::hex << unsigned(c);
  }
}

TEST(TextHtml, HtmlEncodeEscapesMarkupAndLatin1) {
  EXPECT_EQ(HtmlEncode("127.0.0.1:5000"), "127.0.0.1:5000");
  EXPECT_EQ(HtmlEncode("<a href=\"x\">Tom & 'Jerry'</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;");
  // Characters from U+00A0 to U+00FF become decimal references.
  EXPECT_EQ(HtmlEncode("\u00A0é\u00FF"), "&#160;&#233;&#255;");
  // Cyrillic passes through unchanged, while the emoji becomes one reference to its code point
  // (0x1F600 is 128512), not two for its surrogates.
  EXPECT_EQ(HtmlEncode("Ж😀"), "Ж&#128512;");
}

// ---- Numbers -------------------------------------------------------------

TEST(TextNumber, DoublesAreWrittenInTheirShortestInvariantForm) {
  // The rows lie on both sides of the switch to exponent form: 0.0001 and 1e16 are written out,
  // 0.00001 and 1e17 are not. Exponents have a sign and at least two digits. 9007199254740993 has
  // no exact double, so the literal is already its even neighbour ending in 2.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-60.0, "-60"},
      {0.1, "0.1"},
      {2.15, "2.15"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
      {1e15, "1000000000000000"},
      {9007199254740993.0, "9007199254740992"},
      {1e16, "10000000000000000"},
      {1e17, "1E+17"},
      {1.2345678901234568e17, "1.2345678901234568E+17"},
      {1.7976931348623157e308, "1.7976931348623157E+308"},
      {5e-324, "5E-324"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(ToInvariantString(value), expected);
    // NaN never equals itself, so it cannot pass the comparison below. Since -0.0 equals 0.0, the
    // sign of zero is checked only through the text.
    if (std::isfinite(value)) {
      auto back = TryParseDouble(expected);
      ASSERT_TRUE(back.has_value()) << expected;
      EXPECT_EQ(*back, value) << expected;
    }
  }
  // Floats need their own shortest form: widened to double, this value would print as
  // 0.10000000149011612.
  EXPECT_EQ(ToInvariantString(0.1f), "0.1");
  EXPECT_EQ(ToInvariantString(16777216.0f), "16777216");
  // Floats switch to exponent form earlier than doubles, which still write 1e15 in full.
  EXPECT_EQ(ToInvariantString(1e9f), "1E+09");
  EXPECT_EQ(ToInvariantString(3.4028235e38f), "3.4028235E+38");
  EXPECT_EQ(ToInvariantString(42), "42");
  EXPECT_EQ(ToInvariantString(-7L), "-7");
  EXPECT_EQ(ToInvariantString(std::numeric_limits<long long>::min()), "-9223372036854775808");
  EXPECT_EQ(ToInvariantString(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
}

TEST(TextNumber, RandomDoublesRoundTripThroughText) {
  // A fixed start gives the same values on each run, so a failure can be repeated. It must not be
  // zero, because shifts and XOR would then give zero for ever.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double value;
    // Copies raw bits rather than converting the number, so the values spread over the whole range
    // of exponents, with very small ones included.
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value)) continue;
    auto back = TryParseDouble(ToInvariantString(value));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(*back, value) << ToInvariantString(value);
    float single = static_cast<float>(value);
    // Doubles beyond the float range have no finite float, so they are tested only as doubles.
    if (!std::isfinite(single)) continue;
    auto singleBack = TryParseFloat(ToInvariantString(single));
    ASSERT_TRUE(singleBack.has_value());
    ASSERT_EQ(*singleBack, single) << ToInvariantString(single);
  }
}

TEST(TextNumber, FixedFormatRoundsCorrectly) {
  EXPECT_EQ(ToFixed(3.14159, 2), "3.14");
  EXPECT_EQ(ToFixed(2.0, 3), "2.000");
  // 0.125 and 0.375 are exact in binary and so true ties, which go to the even digit: 0.12 and
  // 0.38.
  EXPECT_EQ(ToFixed(0.125, 2), "0.12");  // exact half: even digit
  EXPECT_EQ(ToFixed(0.375, 2), "0.38");
  EXPECT_EQ(ToFixed(1.005, 2), "1.00");  // 1.005 is just below the half
  EXPECT_EQ(ToFixed(2.5, 0), "2");
  EXPECT_EQ(ToFixed(-1.5, 0), "-2");
  // Fixed format never turns to an exponent, however large the value.
  EXPECT_EQ(ToFixed(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(ToFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
}

TEST(TextNumber, ParsingAcceptsInvariantNumbersAndRejectsGarbage) {
  // White space around the number is accepted, but not inside it. A value too large becomes
  // infinity and one too small becomes zero, and neither counts as a failure. The comma,
  // hexadecimal and the short form "inf" are rejected.
  const std::vector<std::pair<std::string, std::optional<double>>> doubles = {
      {"2.15", 2.15},        {"  -1.5e3 ", -1500.0}, {"+.5", 0.5},      {"5.", 5.0},
      {"1E-2", 0.01},        {"\t42\r\n", 42.0},     {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
      {"1e-400", 0.0},       {"Infinity", HUGE_VAL}, {"-infinity", -HUGE_VAL},
      {"", std::nullopt},    {"   ", std::nullopt},  {"1,5", std::nullopt}, {"1.5x", std::nullopt},
      {".", std::nullopt},   {"e5", std::nullopt},   {"1e", std::nullopt},  {"--1", std::nullopt},
      {"0x10", std::nullopt}, {"inf", std::nullopt}, {"1 2", std::nullopt}, {"+-1", std::nullopt},
  };
  for (const auto& [text, expected] : doubles) {
    EXPECT_EQ(TryParseDouble(text), expected) << '"' << text << '"';
  }
  // Tested apart from the table because NaN would not equal its own expected value.
  EXPECT_TRUE(std::isnan(*TryParseDouble("NaN")));
  EXPECT_EQ(TryParseFloat("0.1"), 0.1f);
  // 1e39 fits a double but not a float, so the limit applied is that of the target type.
  EXPECT_EQ(TryParseFloat("1e39"), std::numeric_limits<float>::infinity());

  // Integers differ from doubles on overflow: 2147483648 is one above the maximum and gives
  // nullopt, not a clamped value. Leading zeros are read as decimal.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> ints = {
      {"42", 42},          {" -17 ", -17},        {"+8", 8},              {"007", 7},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt}, {"1.0", std::nullopt}, {"", std::nullopt},
      {"+-1", std::nullopt}, {"-", std::nullopt}, {"12a", std::nullopt}, {"1e3", std::nullopt},
  };
  for (const auto& [text, expected] : ints) {
    EXPECT_EQ(TryParseInt(text), expected) << '"' << text << '"';
  }
  EXPECT_EQ(TryParseLong("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TryParseLong("9223372036854775808"), std::nullopt);
  EXPECT_EQ(TryParseULong("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  // A minus sign makes the parse fail; it does not wrap round to a huge unsigned value.
  EXPECT_EQ(TryParseULong("-1"), std::nullopt);
}

TEST(TextNumber, RoundingIsHalfToEven) {
  // The last pair is 2^52 + 1, where doubles have no fraction bits left. Rounding by adding 0.5
  // would move it to the next even number.
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-2.5, -2.0}, {-3.5, -4.0},
      {2.4999999, 2.0}, {2.5000001, 3.0}, {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfToEven(value), expected) << value;
  // The result is zero but keeps its minus sign, which an ordinary comparison would not show.
  EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.3)));
  EXPECT_EQ(RoundHalfToEven(2.15 * 100), 215.0);
  EXPECT_EQ(RoundHalfToEven(1.25, 1), 1.2);
  EXPECT_EQ(RoundHalfToEven(1.35, 1), 1.4);
  // The stored 2.675 lies just below the tie, but scaling by 100 lands on 267.5, which goes to the
  // even 268. ToFixed differs: it judges the stored value, which is why 1.005 gives "1.00" there.
  EXPECT_EQ(RoundHalfToEven(2.675, 2), 2.68);  // the scaled value is exactly 267.5
  EXPECT_EQ(RoundHalfToEven(123.456, 0), 123.0);
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-0.5), 0);
  // Out-of-range values clamp to the limits of int and NaN gives 0; a plain cast of these would be
  // undefined behaviour.
  EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace engine::text
