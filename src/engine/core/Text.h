// Text helpers on UTF-8 strings: ordinal and ignore-case comparison and search,
// invariant case mapping, Unicode white space, UTF-16 counting, code points and
// character categories, HTML encoding and ignore-case hashing for containers.
//
// Every string is UTF-8 (std::string / std::string_view). Ill-formed UTF-8 never
// crashes: each maximal ill-formed subsequence reads as one U+FFFD.
//
// Offsets returned by the search functions are byte offsets into the UTF-8 text
// (std::string::npos when absent). Where a count must match the application's
// character counts (lengths, "first N characters", positions relative to a
// length), use the UTF-16 functions below: they count UTF-16 code units, as the
// application's texts are measured.
//
// Ignore-case means simple Unicode case folding code point by code point
// (Cyrillic, Greek, Armenian and the rest, not only ASCII), independent of any
// locale: "İ" (U+0130) and "ı" (U+0131) match only themselves, never "i" or "I".
// Strings made only of ASCII never reach ICU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

// ---- Comparison ----------------------------------------------------------

bool Equals(std::string_view a, std::string_view b,
            StringComparison comparison = StringComparison::Ordinal);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Negative, zero or positive. Ordinal order is UTF-16 code unit order (so a
// character above U+FFFF sorts before U+E000..U+FFFF, as the application's
// ordinal sorts do). Ignore-case order compares the upper-case forms of the
// folded characters, so "a" sorts before "_" as well as "A" does.
int Compare(std::string_view a, std::string_view b,
            StringComparison comparison = StringComparison::Ordinal);
int CompareIgnoreCase(std::string_view a, std::string_view b);

// ---- Search --------------------------------------------------------------

// A byte range of a UTF-8 text.
struct TextSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The first occurrence of value at or after byte offset start (which should be
// on a code point boundary). An empty value is found at start. With ignore case
// the occurrence may have another byte length than value (e.g. "K" U+212A
// against "k"), hence the span.
std::optional<TextSpan> Find(std::string_view text, std::string_view value,
                             StringComparison comparison = StringComparison::Ordinal,
                             std::size_t start = 0);
// Byte offset of Find, or std::string::npos.
std::size_t IndexOf(std::string_view text, std::string_view value,
                    StringComparison comparison = StringComparison::Ordinal,
                    std::size_t start = 0);
std::size_t IndexOf(std::string_view text, char32_t value, std::size_t start = 0);
// Byte offset of the last occurrence, or npos; an empty value gives text.size().
std::size_t LastIndexOf(std::string_view text, std::string_view value,
                        StringComparison comparison = StringComparison::Ordinal);

bool Contains(std::string_view text, std::string_view value,
              StringComparison comparison = StringComparison::Ordinal);
bool Contains(std::string_view text, char32_t value);
bool StartsWith(std::string_view text, std::string_view value,
                StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(std::string_view text, std::string_view value,
              StringComparison comparison = StringComparison::Ordinal);

// Every non-overlapping occurrence of oldValue replaced by newValue, left to
// right. An empty oldValue leaves the text unchanged.
std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                    StringComparison comparison = StringComparison::Ordinal);
// Every occurrence replaced by replacer(the occurrence as it stands in text);
// used e.g. to wrap matches in markup while keeping their own letters.
std::string ReplaceEach(std::string_view text, std::string_view value, StringComparison comparison,
                        const std::function<std::string(std::string_view)>& replacer);

// ---- Split and join ------------------------------------------------------

enum SplitOptions : unsigned {
  SplitNone = 0,
  SplitRemoveEmpty = 1,  // drop empty entries (after trimming when both are set)
  SplitTrim = 2,         // trim Unicode white space from each entry
};
// An empty separator gives the whole text as the only entry.
std::vector<std::string> Split(std::string_view text, char separator, unsigned options = SplitNone);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               unsigned options = SplitNone);

template <typename Range>
std::string Join(const Range& items, std::string_view separator) {
  std::string result;
  bool first = true;
  for (const auto& item : items) {
    if (!first) result.append(separator);
    result.append(std::string_view(item));
    first = false;
  }
  return result;
}

// ---- Case mapping --------------------------------------------------------

// Invariant simple case mapping, one code point to one code point, like the
// application's invariant upper/lower casing: "ß" stays "ß", and "ı" / "İ" keep
// themselves under ToUpper / ToLower respectively. The UTF-16 length never
// changes (byte lengths may).
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
// Simple case fold of one code point (what ignore-case compares).
char32_t FoldCase(char32_t c);

// ---- White space and blanks ----------------------------------------------

// The application's white-space set: U+0009..U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t c);

std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// The same, as views into the argument (valid while the argument lives).
std::string_view TrimView(std::string_view text);
std::string_view TrimStartView(std::string_view text);
std::string_view TrimEndView(std::string_view text);
// Trim the code points listed in trimChars (a UTF-8 string used as a set).
std::string Trim(std::string_view text, std::string_view trimChars);
std::string TrimStart(std::string_view text, std::string_view trimChars);
std::string TrimEnd(std::string_view text, std::string_view trimChars);

// Blank: absent, empty or only white space. Empty: absent or empty.
bool IsBlank(std::string_view text);
bool IsBlank(const std::string& text);
bool IsBlank(const char* text);  // nullptr is blank
bool IsBlank(const std::optional<std::string>& text);
bool IsEmpty(std::string_view text);
bool IsEmpty(const std::string& text);
bool IsEmpty(const char* text);  // nullptr is empty
bool IsEmpty(const std::optional<std::string>& text);

// ---- UTF-8, UTF-16 and code points ---------------------------------------

// Decodes the code point at byte offset (offset < text.size()) and moves offset
// past it; ill-formed input gives U+FFFD.
char32_t DecodeNext(std::string_view text, std::size_t& offset);
// Appends the UTF-8 form of c (surrogates and values above U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);
std::string FromCodePoint(char32_t c);

bool IsValidUtf8(std::string_view text);
// The text with every ill-formed subsequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);  // lone surrogates become U+FFFD
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);

// Length in UTF-16 code units.
std::size_t Utf16Length(std::string_view text);
// UTF-16 index of the character that starts at (or contains) byte offset.
std::size_t Utf16IndexFromUtf8Offset(std::string_view text, std::size_t byteOffset);
// Byte offset of the character that holds UTF-16 index (an index between the
// two halves of a surrogate pair means the start of that pair); text.size()
// for the index Utf16Length(text); npos beyond that.
std::size_t Utf8OffsetFromUtf16Index(std::string_view text, std::size_t utf16Index);
// Substring by UTF-16 start index and length; throws std::out_of_range when
// the range does not lie within the text, as the application's substring does.
std::string Substring(std::string_view text, std::size_t utf16Start);
std::string Substring(std::string_view text, std::size_t utf16Start, std::size_t utf16Length);
// The longest prefix of at most maxUtf16Length UTF-16 code units that does not
// split a character.
std::string_view TruncateUtf16(std::string_view text, std::size_t maxUtf16Length);

// Maps between the UTF-16 indexes and the byte offsets of one text as the two
// functions above do, each answer walking on from the place of the one
// before: queries in ascending order cost one walk over the text in all,
// however many there are (a query behind the last place walks again from the
// start). For callers that convert many positions of one text, such as the
// matches of a search. The text must outlive the cursor.
class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::string_view text) : text_(text) {}
  // As Utf8OffsetFromUtf16Index(text, utf16Index).
  std::size_t Utf8Offset(std::size_t utf16Index);
  // As Utf16IndexFromUtf8Offset(text, byteOffset).
  std::size_t Utf16Index(std::size_t byteOffset);
  // Characters stepped over so far by all queries: their cost.
  std::size_t Steps() const { return steps_; }

 private:
  void Step();
  std::string_view text_;
  std::size_t byte_ = 0;  // a character boundary
  std::size_t unit_ = 0;  // its UTF-16 index
  std::size_t next_ = 0;  // scratch: the byte after the character at byte_
  std::size_t width_ = 0;
  std::size_t steps_ = 0;
};

// Range over the code points of a text:
//   for (text::CodePoint cp : text::CodePoints(s)) { cp.value; cp.offset; cp.length; }
struct CodePoint {
  char32_t value = 0;
  std::size_t offset = 0;  // byte offset in the text
  std::size_t length = 0;  // byte length of its encoding
};
class CodePoints {
 public:
  explicit CodePoints(std::string_view text) : text_(text) {}
  class iterator {
   public:
    using value_type = CodePoint;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(std::string_view text, std::size_t offset) : text_(text), next_(offset) { Load(); }
    CodePoint operator*() const { return current_; }
    iterator& operator++() { Load(); return *this; }
    iterator operator++(int) { iterator old = *this; Load(); return old; }
    bool operator==(const iterator& other) const { return current_.offset == other.current_.offset; }

   private:
    void Load() {
      current_.offset = next_;
      if (next_ < text_.size()) {
        current_.value = DecodeNext(text_, next_);
        current_.length = next_ - current_.offset;
      }
    }
    std::string_view text_;
    std::size_t next_ = 0;
    CodePoint current_{};
  };
  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

// ---- Character categories (Unicode general categories) --------------------

bool IsLetter(char32_t c);         // Lu Ll Lt Lm Lo
bool IsDigit(char32_t c);          // Nd
bool IsLetterOrDigit(char32_t c);
bool IsSymbol(char32_t c);         // Sm Sc Sk So
bool IsPunctuation(char32_t c);    // Pc Pd Ps Pe Pi Pf Po
bool IsUpper(char32_t c);          // Lu
bool IsLower(char32_t c);          // Ll
bool IsCyrillic(char32_t c);       // U+0400..U+052F
bool ContainsCyrillic(std::string_view text);
bool IsAscii(std::string_view text);

// ---- HTML ----------------------------------------------------------------

// Encodes < > & " ' as entities and U+00A0..U+00FF and characters above U+FFFF
// as numeric references, like the application's HTML encoder.
std::string HtmlEncode(std::string_view text);

// ---- Ignore-case containers ----------------------------------------------

// Hash and equality that agree with EqualsIgnoreCase; transparent, so that a
//   std::unordered_map<std::string, T, IgnoreCaseHash, IgnoreCaseEqual>
// can be searched with a std::string_view.
struct IgnoreCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept;
};
struct IgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return EqualsIgnoreCase(a, b);
  }
};
// Ordering for std::map / std::set / sorting that agrees with EqualsIgnoreCase.
struct IgnoreCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return CompareIgnoreCase(a, b) < 0;
  }
};
// Ordinal ordering in UTF-16 code unit order (see Compare).
struct OrdinalLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return Compare(a, b) < 0;
  }
};

}  // namespace engine::text
