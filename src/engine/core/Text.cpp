/*
 * Compares, searches, splits, trims, recases and converts UTF-8 text, with short paths for ASCII
 * bytes and ICU for most other characters. DecodeNext is the usual way in: it turns bytes into one
 * code point and advances the caller's offset, so the loops over a text end when that offset
 * reaches its size. AppendUtf8 is the usual way out for changed characters. FoldCase defines
 * ignore-case equality, and matching, ordering and hashing are all built on it, so a change there
 * reaches them together. The free functions keep no state between calls, while Utf16Cursor carries
 * its position from one query to the next.
 */
#include "engine/core/Text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

namespace engine::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsAsciiByte(unsigned char b) { return b < 0x80; }
// Shifts only A to Z. Bytes from 0x80 up pass through unchanged, so a piece of a multi-byte
// character is never altered.
unsigned char AsciiLower(unsigned char b) { return (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b; }
unsigned char AsciiUpper(unsigned char b) { return (b >= 'a' && b <= 'z') ? b - ('a' - 'A') : b; }

const std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Decodes the code point that ends just before offset and moves offset to its start.
char32_t DecodePrev(std::string_view text, std::size_t& offset) {
  auto index = static_cast<std::int32_t>(offset);
  UChar32 c = 0;
  // The offset must be above 0 on entry, as the macro reads the byte before it. The 0 argument is
  // the lower limit, which stops a stray continuation byte from sending the read in front of the
  // text.
  U8_PREV_OR_FFFD(Bytes(text), 0, index, c);
  offset = static_cast<std::size_t>(index);
  return static_cast<char32_t>(c);
}

std::size_t Utf16Width(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// Sort key that orders code points as their UTF-16 code units order.
std::uint32_t Utf16OrderKey(char32_t c) {
  // UTF-16 writes characters above U+FFFF with surrogates (D800 to DFFF), which sort below E000.
  // The key therefore swaps the two upper blocks: U+10000 to U+10FFFF land on E000 to 10DFFF, and
  // U+E000 to U+FFFF on 10E000 to 10FFFF. U+1F600 gets 0x1D600 and U+FF21 gets 0x10FF21, so
  // U+1F600 sorts first. The blocks do not overlap, so different characters keep different keys.
  if (c < 0xE000) return c;
  if (c <= 0xFFFF) return c + 0x100000;
  return c - 0x10000 + 0xE000;
}

// Key of a code point for ignore-case ordering: the upper case of its fold.
// Dotless i keeps itself (its upper case "I" folds to "i", a different letter).
std::uint32_t IgnoreCaseOrderKey(char32_t c) {
  // Folding first gives characters that match ignoring case the same key: U+212A folds to "k" and
  // then becomes "K", just as "k" and "K" do.
  char32_t f = FoldCase(c);
  if (f != 0x131) f = static_cast<char32_t>(u_toupper(static_cast<UChar32>(f)));
  return Utf16OrderKey(f);
}

// Moves offset back to the start of the code point that contains it, looking
// at both texts, which share all bytes before offset.
std::size_t BackToBoundary(std::string_view a, std::string_view b, std::size_t offset) {
  // An offset at or past the end of a text counts as a boundary there, so only the other text can
  // ask for a step back.
  auto isContinuation = [](std::string_view s, std::size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  };
  // Three steps are enough, since a UTF-8 character has at most three bytes after its lead. For C3
  // A9 against C3 A8 the first difference is at 1, inside both characters, and one step leads back
  // to the lead byte at 0.
  for (int steps = 0; steps < 3 && offset > 0; ++steps) {
    if (!isContinuation(a, offset) && !isContinuation(b, offset)) break;
    --offset;
  }
  return offset;
}

// When value matches text at pos ignoring case, the byte offset just past the
// match in text; otherwise npos.
std::size_t MatchIgnoreCaseAt(std::string_view text, std::size_t pos, std::string_view value) {
  // The two texts need their own indexes because matching characters can differ in byte length:
  // U+212A takes three bytes and matches the one byte of "k". An empty value matches at once and
  // returns pos.
  std::size_t i = pos;
  std::size_t j = 0;
  while (j < value.size()) {
    if (i >= text.size()) return std::string_view::npos;
    auto x = static_cast<unsigned char>(text[i]);
    auto y = static_cast<unsigned char>(value[j]);
    // The short path needs both bytes to be ASCII. With only one of them ASCII the pair may still
    // match after folding, so it has to be decoded.
    if (IsAsciiByte(x) && IsAsciiByte(y)) {
      if (AsciiLower(x) != AsciiLower(y)) return std::string_view::npos;
      ++i;
      ++j;
      continue;
    }
    char32_t ca = DecodeNext(text, i);
    char32_t cb = DecodeNext(value, j);
    if (ca != cb && FoldCase(ca) != FoldCase(cb)) return std::string_view::npos;
  }
  return i;
}

std::size_t NextBoundary(std::string_view text, std::size_t pos) {
  // Requires pos < text.size(). Here pos is a local copy, which DecodeNext advances and which is
  // then returned.
  if (IsAsciiByte(static_cast<unsigned char>(text[pos]))) return pos + 1;
  DecodeNext(text, pos);
  return pos;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view value) {
  // Walks backwards from both ends, because the start of the match can't be computed from
  // value.size() when matching characters differ in byte length. An empty value skips the loop and
  // gives true.
  std::size_t i = text.size();
  std::size_t j = value.size();
  while (j > 0) {
    if (i == 0) return false;
    auto x = static_cast<unsigned char>(text[i - 1]);
    auto y = static_cast<unsigned char>(value[j - 1]);
    if (IsAsciiByte(x) && IsAsciiByte(y)) {
      if (AsciiLower(x) != AsciiLower(y)) return false;
      --i;
      --j;
      continue;
    }
    char32_t ca = DecodePrev(text, i);
    char32_t cb = DecodePrev(value, j);
    if (ca != cb && FoldCase(ca) != FoldCase(cb)) return false;
  }
  return true;
}

bool InSet(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}

template <typename Predicate>
std::string_view TrimWith(std::string_view text, bool start, bool end, Predicate trimmed) {
  std::size_t begin = 0;
  if (start) {
    while (begin < text.size()) {
      // Decoding moves a scratch offset, and begin follows only when the character is to be
      // trimmed. The first character to keep thus stays in the result.
      std::size_t next = begin;
      if (!trimmed(DecodeNext(text, next))) break;
      begin = next;
    }
  }
  std::size_t finish = text.size();
  if (end) {
    // Stopping at begin keeps the length below from wrapping. If the first loop consumed the whole
    // text, finish already equals begin and the result is an empty view.
    while (finish > begin) {
      std::size_t previous = finish;
      if (!trimmed(DecodePrev(text, previous))) break;
      finish = previous;
    }
  }
  return text.substr(begin, finish - begin);
}

std::string_view TrimCharsView(std::string_view text, std::string_view trimChars, bool start, bool end) {
  // Decodes the set once, so that whole characters are compared and not single bytes of them. The
  // returned view points into text, not into this local string.
  std::u32string set = ToUtf32(trimChars);
  return TrimWith(text, start, end, [&set](char32_t c) { return InSet(set, c); });
}

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator, unsigned options) {
  std::vector<std::string> parts;
  auto add = [&](std::string_view part) {
    // Trimming comes before the empty test, so with both options set an entry of only white space
    // is dropped too.
    if (options & SplitTrim) part = TrimView(part);
    if ((options & SplitRemoveEmpty) && part.empty()) return;
    parts.emplace_back(part);
  };
  // An empty separator would be found at begin each time without moving it, and the loop below
  // would never end. The text still goes through add, so the options apply to it as well.
  if (separator.empty()) {
    add(text);
    return parts;
  }
  std::size_t begin = 0;
  while (true) {
    std::size_t at = text.find(separator, begin);
    if (at == std::string_view::npos) {
      // The rest after the last separator is an entry even when empty: "a,b," split at "," gives
      // "a", "b" and "". An empty text gives one empty entry unless SplitRemoveEmpty is set.
      add(text.substr(begin));
      break;
    }
    add(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
  return parts;
}

// Walks both texts from byte offset start, comparing one key per character:
// asciiKey for a pair of ASCII bytes (no decoding), key for anything else.
template <typename AsciiKey, typename Key>
int CompareByKeys(std::string_view a, std::string_view b, std::size_t start, AsciiKey asciiKey, Key key) {
  // The start must be a character boundary in both texts. From there the indexes may drift apart,
  // as characters with equal keys can have different byte lengths.
  std::size_t i = start;
  std::size_t j = start;
  while (i < a.size() && j < b.size()) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[j]);
    std::uint32_t ka = 0;
    std::uint32_t kb = 0;
    if (IsAsciiByte(x) && IsAsciiByte(y)) {
      ka = asciiKey(x);
      kb = asciiKey(y);
      ++i;
      ++j;
    } else {
      // An ASCII character opposite a non-ASCII one also comes here, so key must give the same
      // result as asciiKey for ASCII input. Otherwise the order of a character would depend on
      // what it is compared with.
      ka = key(DecodeNext(a, i));
      kb = key(DecodeNext(b, j));
    }
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  // All keys were equal as far as both texts go, so the one that ends first sorts first.
  if (i == a.size() && j == b.size()) return 0;
  return i == a.size() ? -1 : 1;
}

// The ICU macro yields a single bit for the character's category, so one mask can test several
// categories at once.
bool InCategories(char32_t c, std::uint32_t mask) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0; }

void AppendDecimal(std::string& out, std::uint32_t value) { out += std::to_string(value); }

}  // namespace

// ---- Comparison ----------------------------------------------------------

bool Equals(std::string_view a, std::string_view b, StringComparison comparison) {
  return comparison == StringComparison::Ordinal ? a == b : EqualsIgnoreCase(a, b);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Texts of different byte length can still be equal here, so sizes are not compared up front.
  return CompareByKeys(a, b, 0, AsciiLower, [](char32_t c) { return static_cast<std::uint32_t>(FoldCase(c)); }) == 0;
}

int Compare(std::string_view a, std::string_view b, StringComparison comparison) {
  if (comparison == StringComparison::OrdinalIgnoreCase) return CompareIgnoreCase(a, b);
  // Skips the shared prefix bytewise, without decoding. If the shorter text is used up, the
  // lengths decide.
  std::size_t common = std::min(a.size(), b.size());
  auto mismatch = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
  std::size_t offset = static_cast<std::size_t>(mismatch.first - a.begin());
  if (offset == common) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  // The differing bytes can't decide by themselves: U+FF21 starts with EF and U+1F600 with F0, yet
  // U+1F600 must sort first. The walk restarts at the start of the differing character so that it
  // decodes whole characters.
  return CompareByKeys(a, b, BackToBoundary(a, b, offset), [](unsigned char x) { return x; }, Utf16OrderKey);
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  return CompareByKeys(a, b, 0, AsciiUpper, IgnoreCaseOrderKey);
}

// ---- Search --------------------------------------------------------------

std::optional<TextSpan> Find(std::string_view text, std::string_view value, StringComparison comparison,
                             std::size_t start) {
  // A start equal to text.size() is allowed, and an empty value is found there.
  if (start > text.size()) return std::nullopt;
  if (comparison == StringComparison::Ordinal) {
    std::size_t at = text.find(value, start);
    if (at == std::string_view::npos) return std::nullopt;
    return TextSpan{at, value.size()};
  }
  // Must come before the DecodeNext below, which needs at least one byte in value.
  if (value.empty()) return TextSpan{start, 0};
  // Only positions whose first character folds like value's get a full match.
  std::size_t afterFirst = 0;
  const char32_t first = FoldCase(DecodeNext(value, afterFirst));
  for (std::size_t pos = start; pos < text.size();) {
    std::size_t next = pos;
    if (FoldCase(DecodeNext(text, next)) == first) {
      std::size_t end = MatchIgnoreCaseAt(text, pos, value);
      // The length is measured in text, not taken from value, since the match may be encoded in
      // more or fewer bytes.
      if (end != std::string_view::npos) return TextSpan{pos, end - pos};
    }
    pos = next;
  }
  return std::nullopt;
}

std::size_t IndexOf(std::string_view text, std::string_view value, StringComparison comparison,
                    std::size_t start) {
  auto span = Find(text, value, comparison, start);
  return span ? span->offset : std::string::npos;
}

std::size_t IndexOf(std::string_view text, char32_t value, std::size_t start) {
  if (value < 0x80) return text.find(static_cast<char>(value), start);
  // FromCodePoint turns surrogates and values above U+10FFFF into U+FFFD, so such a value finds a
  // U+FFFD in the text.
  return text.find(FromCodePoint(value), start);
}

std::size_t LastIndexOf(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.rfind(value);
  if (value.empty()) return text.size();
  std::size_t last = std::string::npos;
  // Tries each character from the front and keeps the latest hit, overlapping ones included: "AA"
  // in "aaa" matches at 0 and at 1 and gives 1, the same position rfind would give for "aa".
  for (std::size_t pos = 0; pos < text.size(); pos = NextBoundary(text, pos)) {
    if (MatchIgnoreCaseAt(text, pos, value) != std::string_view::npos) last = pos;
  }
  return last;
}

bool Contains(std::string_view text, std::string_view value, StringComparison comparison) {
  return Find(text, value, comparison).has_value();
}

bool Contains(std::string_view text, char32_t value) {
  return IndexOf(text, value) != std::string::npos;
}

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.starts_with(value);
  return MatchIgnoreCaseAt(text, 0, value) != std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.ends_with(value);
  return EndsWithIgnoreCase(text, value);
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                    StringComparison comparison) {
  return ReplaceEach(text, oldValue, comparison,
                     [newValue](std::string_view) { return std::string(newValue); });
}

std::string ReplaceEach(std::string_view text, std::string_view value, StringComparison comparison,
                        const std::function<std::string(std::string_view)>& replacer) {
  // An empty value would be found at begin with length 0, so begin would never advance.
  if (value.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t begin = 0;
  while (auto span = Find(text, value, comparison, begin)) {
    result.append(text.substr(begin, span->offset - begin));
    result.append(replacer(text.substr(span->offset, span->length)));
    // The search goes on in text behind the match, so inserted replacements are not searched
    // again. Replacing "aa" by "b" in "aaa" takes the span at 0, continues at 2 and gives "ba".
    begin = span->offset + span->length;
  }
  result.append(text.substr(begin));
  return result;
}

// ---- Split ---------------------------------------------------------------

std::vector<std::string> Split(std::string_view text, char separator, unsigned options) {
  // The view covers a local parameter, which is enough because SplitAt copies each entry into its
  // own string before returning.
  return SplitAt(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, unsigned options) {
  return SplitAt(text, separator, options);
}

// ---- Case mapping --------------------------------------------------------

char32_t ToUpper(char32_t c) {
  if (c < 0x80) return AsciiUpper(static_cast<unsigned char>(c));
  // u_toupper would give "I" here, a letter that dotless i must not match.
  if (c == 0x131) return c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t ToLower(char32_t c) {
  if (c < 0x80) return AsciiLower(static_cast<unsigned char>(c));
  // u_tolower would give a plain "i" here.
  if (c == 0x130) return c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return AsciiLower(static_cast<unsigned char>(c));
  // Basic Cyrillic, the application's second script, without a library call.
  if (c >= 0x400 && c <= 0x45F) {
    // U+0400 to U+040F have their small letters 0x50 higher (U+0401 to U+0451), U+0410 to U+042F
    // 0x20 higher (U+0416 to U+0436). The rest of the range is already small. These results must
    // stay equal to ICU's simple folding.
    if (c < 0x410) return c + 0x50;
    if (c < 0x430) return c + 0x20;
    return c;
  }
  // The default option leaves U+0130 and U+0131 as they are, which keeps both apart from "i" and
  // "I".
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

namespace {
template <typename Map>
std::string MapCase(std::string_view text, Map map) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    if (IsAsciiByte(b)) {
      // Writes one byte, so map must take ASCII to ASCII, as ToUpper and ToLower do.
      result.push_back(static_cast<char>(map(static_cast<char32_t>(b))));
      ++i;
      continue;
    }
    AppendUtf8(result, map(DecodeNext(text, i)));
  }
  return result;
}
}  // namespace

std::string ToUpper(std::string_view text) {
  // The lambda picks the char32_t overload; the bare name ToUpper would be ambiguous as a template
  // argument.
  return MapCase(text, [](char32_t c) { return ToUpper(c); });
}

std::string ToLower(std::string_view text) {
  return MapCase(text, [](char32_t c) { return ToLower(c); });
}

// ---- White space ---------------------------------------------------------

bool IsWhiteSpace(char32_t c) {
  if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // The range ends at U+200A, so the zero width space U+200B is not trimmed and does not count
      // as blank.
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view TrimView(std::string_view text) {
  return TrimWith(text, true, true, [](char32_t c) { return IsWhiteSpace(c); });
}
std::string_view TrimStartView(std::string_view text) {
  return TrimWith(text, true, false, [](char32_t c) { return IsWhiteSpace(c); });
}
std::string_view TrimEndView(std::string_view text) {
  return TrimWith(text, false, true, [](char32_t c) { return IsWhiteSpace(c); });
}
std::string Trim(std::string_view text) { return std::string(TrimView(text)); }
std::string TrimStart(std::string_view text) { return std::string(TrimStartView(text)); }
std::string TrimEnd(std::string_view text) { return std::string(TrimEndView(text)); }

std::string Trim(std::string_view text, std::string_view trimChars) {
  return std::string(TrimCharsView(text, trimChars, true, true));
}
std::string TrimStart(std::string_view text, std::string_view trimChars) {
  return std::string(TrimCharsView(text, trimChars, true, false));
}
std::string TrimEnd(std::string_view text, std::string_view trimChars) {
  return std::string(TrimCharsView(text, trimChars, false, true));
}

// Trimming the start is enough: it stops at the first character that is not white space, and the
// view is empty only if there is none.
bool IsBlank(std::string_view text) { return TrimStartView(text).empty(); }
bool IsBlank(const std::string& text) { return IsBlank(std::string_view(text)); }
// The null test must come first, as building a std::string_view from a null pointer is undefined.
bool IsBlank(const char* text) { return text == nullptr || IsBlank(std::string_view(text)); }
bool IsBlank(const std::optional<std::string>& text) { return !text || IsBlank(std::string_view(*text)); }
bool IsEmpty(std::string_view text) { return text.empty(); }
bool IsEmpty(const std::string& text) { return text.empty(); }
bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }
bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// ---- UTF-8, UTF-16 and code points ---------------------------------------

char32_t DecodeNext(std::string_view text, std::size_t& offset) {
  auto b = static_cast<unsigned char>(text[offset]);
  if (IsAsciiByte(b)) {
    ++offset;
    return b;
  }
  auto index = static_cast<std::int32_t>(offset);
  UChar32 c = 0;
  // Moves on by at least one byte even for ill-formed input, which is what lets the callers' loops
  // end. A text cut off after E2 82 gives one U+FFFD for both bytes.
  U8_NEXT_OR_FFFD(Bytes(text), index, static_cast<std::int32_t>(text.size()), c);
  offset = static_cast<std::size_t>(index);
  return static_cast<char32_t>(c);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  // U8_APPEND_UNSAFE does not check its input, so bad values are replaced first. What remains fits
  // the four bytes of buffer.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  char buffer[4];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(buffer, static_cast<std::size_t>(length));
}

std::string FromCodePoint(char32_t c) {
  std::string result;
  AppendUtf8(result, c);
  return result;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    if (IsAsciiByte(b)) {
      ++i;
      continue;
    }
    auto index = static_cast<std::int32_t>(i);
    UChar32 c = 0;
    // Uses the macro that reports ill-formed input as a negative value. With the U+FFFD variant, a
    // text that properly contains U+FFFD could not be told from a broken one.
    U8_NEXT(Bytes(text), index, static_cast<std::int32_t>(text.size()), c);
    if (c < 0) return false;
    i = static_cast<std::size_t>(index);
  }
  return true;
}

std::string SanitizeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string result;
  // U+FFFD takes three bytes and may stand for a single bad byte, so the result can outgrow the
  // text; the reserve is only a starting size.
  result.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) AppendUtf8(result, DecodeNext(text, i));
  return result;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string result;
  // Enough for any input: a character never has more UTF-16 units than UTF-8 bytes.
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = DecodeNext(text, i);
    if (c > 0xFFFF) {
      // U+1F600 becomes the pair D83D DE00.
      result.push_back(static_cast<char16_t>(U16_LEAD(c)));
      result.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
      result.push_back(static_cast<char16_t>(c));
    }
  }
  return result;
}

std::string FromUtf16(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The bounds test comes before the look at the next unit, so a lead surrogate at the very end
    // falls through to the replacement below.
    if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, text[i + 1]));
      ++i;
    } else if (U16_IS_SURROGATE(c)) {
      c = kReplacement;
    }
    AppendUtf8(result, c);
  }
  return result;
}

std::u32string ToUtf32(std::string_view text) {
  std::u32string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) result.push_back(DecodeNext(text, i));
  return result;
}

std::string FromUtf32(std::u32string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char32_t c : text) AppendUtf8(result, c);
  return result;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (IsAsciiByte(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++units;
      continue;
    }
    units += Utf16Width(DecodeNext(text, i));
  }
  return units;
}

std::size_t Utf16IndexFromUtf8Offset(std::string_view text, std::size_t byteOffset) {
  // An offset past the end is clamped, so it gives the full UTF-16 length.
  std::size_t limit = std::min(byteOffset, text.size());
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < limit) {
    char32_t c = DecodeNext(text, i);
    if (i > byteOffset) break;  // the offset lies inside this character
    units += Utf16Width(c);
  }
  return units;
}

std::size_t Utf8OffsetFromUtf16Index(std::string_view text, std::size_t utf16Index) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (units == utf16Index) return i;
    std::size_t start = i;
    std::size_t width = Utf16Width(DecodeNext(text, i));
    // Since units is below utf16Index here, only a character of width 2 can pass it, with the
    // index on its second half. For "a", U+1F600, "b", index 2 gives byte 1, index 3 gives byte 5,
    // index 4 gives the size 6 and index 5 gives npos.
    if (units + width > utf16Index) return start;
    units += width;
  }
  return units == utf16Index ? text.size() : std::string::npos;
}

// Reads the character at byte_ into next_ and width_.
void Utf16Cursor::Step() {
  // Requires byte_ < text_.size(). It leaves byte_ and unit_ alone, so a caller can look at a
  // character and still stay in front of it.
  ++steps_;
  next_ = byte_;
  if (IsAsciiByte(static_cast<unsigned char>(text_[byte_]))) {
    ++next_;
    width_ = 1;
    return;
  }
  width_ = Utf16Width(DecodeNext(text_, next_));
}

std::size_t Utf16Cursor::Utf8Offset(std::size_t utf16Index) {
  // Both fields are reset together, because unit_ must remain the UTF-16 index of byte_.
  // Utf8Offset and Utf16Index share this position, so their calls can be mixed.
  if (unit_ > utf16Index) byte_ = unit_ = 0;
  while (byte_ < text_.size()) {
    if (unit_ == utf16Index) return byte_;
    Step();
    if (unit_ + width_ > utf16Index) return byte_;  // between the halves of a pair
    byte_ = next_;
    unit_ += width_;
  }
  return unit_ == utf16Index ? text_.size() : std::string::npos;
}

std::size_t Utf16Cursor::Utf16Index(std::size_t byteOffset) {
  if (byte_ > byteOffset) byte_ = unit_ = 0;
  const std::size_t limit = std::min(byteOffset, text_.size());
  while (byte_ < limit) {
    Step();
    // Leaves before the position is committed, so byte_ stays on a boundary for the next query.
    if (next_ > byteOffset) break;  // the offset lies inside this character
    byte_ = next_;
    unit_ += width_;
  }
  return unit_;
}

std::string Substring(std::string_view text, std::size_t utf16Start) {
  std::size_t begin = Utf8OffsetFromUtf16Index(text, utf16Start);
  if (begin == std::string::npos) throw std::out_of_range("Substring start lies beyond the text");
  return std::string(text.substr(begin));
}

std::string Substring(std::string_view text, std::size_t utf16Start, std::size_t utf16Length) {
  std::size_t begin = Utf8OffsetFromUtf16Index(text, utf16Start);
  // The overflow test must come before the sum below, which could otherwise wrap to a small index
  // and pass as a valid end.
  if (begin == std::string::npos || utf16Length > SIZE_MAX - utf16Start) {
    throw std::out_of_range("Substring start lies beyond the text");
  }
  // An end between the halves of a pair maps to the start of the pair, leaving that character out:
  // for "a" and U+1F600, start 0 with length 2 gives "a". A start there takes in the whole
  // character.
  std::size_t end = Utf8OffsetFromUtf16Index(text, utf16Start + utf16Length);
  if (end == std::string::npos) throw std::out_of_range("Substring range lies beyond the text");
  return std::string(text.substr(begin, end - begin));
}

std::string_view TruncateUtf16(std::string_view text, std::size_t maxUtf16Length) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    std::size_t width = Utf16Width(DecodeNext(text, next));
    // Stops at the first character that does not fit, even if a narrower one follows, so the
    // result is a true prefix. With a limit of 2, "a" and U+1F600 need 3 units and only "a" is
    // kept.
    if (units + width > maxUtf16Length) break;
    units += width;
    i = next;
  }
  return text.substr(0, i);
}

// ---- Categories ----------------------------------------------------------

bool IsLetter(char32_t c) {
  // Setting bit 0x20 maps capitals onto small letters, so one range test serves both. The
  // neighbours stay outside: "@" becomes 0x60 and "[" becomes 0x7B.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return InCategories(c, U_GC_L_MASK);
}

bool IsDigit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return InCategories(c, U_GC_ND_MASK);
}

bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }
bool IsSymbol(char32_t c) { return InCategories(c, U_GC_S_MASK); }
bool IsPunctuation(char32_t c) { return InCategories(c, U_GC_P_MASK); }

bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return InCategories(c, U_GC_LU_MASK);
}

bool IsLower(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return InCategories(c, U_GC_LL_MASK);
}

bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x52F; }

bool ContainsCyrillic(std::string_view text) {
  // U+0400..U+052F are the two-byte sequences D0 80 .. D4 AF; lead bytes never
  // occur inside another sequence, so a byte scan is exact.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0xD0 || lead > 0xD4) continue;
    auto trail = static_cast<unsigned char>(text[i + 1]);
    if ((trail & 0xC0) != 0x80) continue;
    // Leads D0 to D3 lie wholly in the range. D4 continues past U+052F, so its trail byte has to
    // be checked: D4 B0 is U+0530 and does not count.
    if (lead < 0xD4 || trail <= 0xAF) return true;
  }
  return false;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char b) { return IsAsciiByte(static_cast<unsigned char>(b)); });
}

// ---- HTML ----------------------------------------------------------------

std::string HtmlEncode(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = DecodeNext(text, i);
    switch (c) {
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      case '\'': result += "&#39;"; break;
      // Text that is already encoded is encoded again: "&lt;" becomes "&amp;lt;".
      case '&': result += "&amp;"; break;
      default:
        // U+00E9 becomes "&#233;" and U+1F600 becomes "&#128512;", while characters such as U+0416
        // are written as plain UTF-8.
        if ((c >= 0xA0 && c <= 0xFF) || c > 0xFFFF) {
          result += "&#";
          AppendDecimal(result, static_cast<std::uint32_t>(c));
          result += ';';
        } else {
          AppendUtf8(result, c);
        }
    }
  }
  return result;
}

// ---- Containers ----------------------------------------------------------

std::size_t IgnoreCaseHash::operator()(std::string_view text) const noexcept {
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint32_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (IsAsciiByte(b)) {
      // Mixes the same folded values that EqualsIgnoreCase compares, so equal texts get equal
      // hashes. U+212A takes the decoding path below but also mixes in "k". A change to the
      // folding on one side must be made on the other, or lookups in ignore-case containers would
      // miss entries.
      mix(AsciiLower(b));
      ++i;
      continue;
    }
    mix(static_cast<std::uint32_t>(FoldCase(DecodeNext(text, i))));
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace engine::text
