/*
 * Searches UTF-8 text through ICU, which works on UTF-16, and hands every position back as a UTF-8
 * byte offset. A search first applies the required-text shortcut, then runs either the
 * hand-written scanner or a Scan over the compiled pattern. A Scan borrows the matcher kept in
 * Impl and returns it when done. Replace, Split and FindAll all build on the same stream of
 * ascending matches.
 */
#include "lesson_screen/LessonRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Text.h"

namespace velmora {

namespace {
// Counted per thread, so a thread's reading is not disturbed by patterns compiled elsewhere.
thread_local std::size_t compilations = 0;
}  // namespace

// The compiled pattern and one matcher kept for the next search: making a
// matcher costs more than most searches of a line, and a search borrows the
// kept one (or makes another when a search on another thread has it).
struct LessonRegex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
  // Holds at most one idle matcher; null means none was made yet or a running search has it.
  std::atomic<icu::RegexMatcher*> spare{nullptr};
  // A matcher refers to its pattern. Deleting it in the destructor body comes before the members
  // are destroyed, so the pattern is still there.
  ~Impl() { delete spare.exchange(nullptr); }
};

LessonRegex::LessonRegex(std::string_view pattern, unsigned options, std::string_view required, Scanner scanner)
    : impl_(std::make_unique<Impl>()), required_(required), scanner_(scanner) {
  uint32_t flags = 0;
  if (options & IgnoreCase) flags |= UREGEX_CASE_INSENSITIVE;
  if (options & Multiline) flags |= UREGEX_MULTILINE;
  if (options & Singleline) flags |= UREGEX_DOTALL;
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  impl_->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), flags,
      parseError, status));
  ++compilations;
  if (U_FAILURE(status) || !impl_->pattern) {
    // A bad pattern throws from the constructor, so an existing LessonRegex always has a compiled
    // pattern.
    throw std::invalid_argument("Bad pattern: " + std::string(pattern) + " (" + u_errorName(status) + ")");
  }
}

LessonRegex::~LessonRegex() = default;

namespace {

thread_local std::size_t offsetSteps = 0;

// Matches in one UTF-16 copy of the text, found one after the other; their
// offsets go back to UTF-8 bytes through one cursor that walks on from the
// match before, so finding every match costs one walk over the text.
template <class Impl>
class Scan {
 public:
  Scan(Impl& impl, std::string_view text)
      : impl_(impl),
        text_(text),
        wide_(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))),
        cursor_(text) {
    // Taking the matcher with an atomic exchange means two threads can't get the same one; the
    // loser finds null and makes its own below.
    matcher_ = impl_.spare.exchange(nullptr);
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher_) matcher_ = impl_.pattern->matcher(status);
    if (U_FAILURE(status)) {
      delete matcher_;
      matcher_ = nullptr;
    }
    // ICU keeps a reference to the string it is reset to, not a copy, so wide_ has to live as long
    // as the matcher works on it. That is why a Scan can't be copied.
    if (matcher_) matcher_->reset(wide_);
  }
  ~Scan() {
    offsetSteps += cursor_.Steps();
    if (!matcher_) return;
    static const icu::UnicodeString kNothing;
    matcher_->reset(kNothing);  // let go of this text before the next search
    icu::RegexMatcher* none = nullptr;
    // The slot is filled only if it is empty. When another search has already returned its
    // matcher, this one is deleted, so concurrent searches leave one spare at most.
    if (!impl_.spare.compare_exchange_strong(none, matcher_)) delete matcher_;
  }
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  // With fromByte the search starts afresh at that offset; without it ICU goes on from the match
  // before, and steps past an empty match by itself.
  std::optional<LessonRegex::Match> Next(std::optional<std::size_t> fromByte = std::nullopt) {
    if (!matcher_) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    bool found;
    if (fromByte) {
      auto from = static_cast<int64_t>(cursor_.Utf16Index(*fromByte));
      if (from > wide_.length()) return std::nullopt;
      found = matcher_->find(from, status);
    } else {
      found = matcher_->find(status);
    }
    if (!found || U_FAILURE(status)) return std::nullopt;
    const int32_t groups = matcher_->groupCount();
    // Every group's ends, converted in ascending order (groups nest and
    // overlap, so their order in the pattern is not the order in the text).
    ends_.clear();
    for (int32_t g = 0; g <= groups; ++g) {
      const int32_t start = matcher_->start(g, status);
      // ICU reports -1 for a group that took no part in the match; it keeps its npos start and
      // empty text.
      if (start < 0) continue;
      ends_.push_back({start, g, false});
      ends_.push_back({matcher_->end(g, status), g, true});
    }
    // The cursor is walked forwards, so the ends must come in text order. For a(b)c on "abc" that
    // is 0, 1, 2, 3: start of group 0, start and end of group 1, end of group 0.
    std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.utf16 < b.utf16; });
    LessonRegex::Match match;
    match.groups.resize(static_cast<std::size_t>(groups) + 1);
    match.groupStarts.assign(static_cast<std::size_t>(groups) + 1, std::string::npos);
    std::vector<std::size_t> groupEnds(static_cast<std::size_t>(groups) + 1, 0);
    for (const auto& end : ends_) {
      const auto byte = cursor_.Utf8Offset(static_cast<std::size_t>(end.utf16));
      (end.isEnd ? groupEnds[end.group] : match.groupStarts[end.group]) = byte;
    }
    for (std::size_t g = 0; g < match.groups.size(); ++g) {
      if (match.groupStarts[g] == std::string::npos) continue;
      match.groups[g] = std::string(text_.substr(match.groupStarts[g], groupEnds[g] - match.groupStarts[g]));
    }
    match.start = match.groupStarts[0];
    match.length = groupEnds[0] - match.start;
    return match;
  }

 private:
  struct End {
    int32_t utf16;
    int32_t group;
    bool isEnd;
  };

  Impl& impl_;
  std::string_view text_;
  icu::UnicodeString wide_;
  engine::text::Utf16Cursor cursor_;
  icu::RegexMatcher* matcher_ = nullptr;
  std::vector<End> ends_;
};

}  // namespace

std::optional<LessonRegex::Match> LessonRegex::Find(std::string_view text, std::size_t from) const {
  if (CannotMatch(text)) return std::nullopt;
  // A scanner is not called with an offset past the text; one equal to the size is allowed, since
  // an empty match can stand at the very end.
  if (scanner_) return from <= text.size() ? scanner_(text, from) : std::nullopt;
  Scan scan(*impl_, text);
  return scan.Next(from);
}

std::vector<LessonRegex::Match> LessonRegex::FindAllByPattern(std::string_view text) const {
  std::vector<Match> out;
  Scan scan(*impl_, text);
  while (auto match = scan.Next()) out.push_back(std::move(*match));
  return out;
}

std::vector<LessonRegex::Match> LessonRegex::FindAll(std::string_view text) const {
  std::vector<Match> out;
  if (CannotMatch(text)) return out;
  if (!scanner_) return FindAllByPattern(text);
  for (std::size_t pos = 0; pos <= text.size();) {
    auto match = scanner_(text, pos);
    if (!match) break;
    // An empty match would be found again at the same place forever, so the search moves on by one
    // byte.
    pos = match->length > 0 ? match->End() : match->start + 1;
    out.push_back(std::move(*match));
  }
  return out;
}

std::string LessonRegex::Replace(std::string_view text, const std::function<std::string(const Match&)>& replace,
                                 int count) const {
  if (CannotMatch(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  int done = 0;
  // One Scan serves the whole call, so the text is converted to UTF-16 once; a rule with a scanner
  // needs none.
  std::optional<Scan<Impl>> scan;
  if (!scanner_) scan.emplace(*impl_, text);
  std::size_t from = 0;
  while (count < 0 || done < count) {
    auto match = scan ? scan->Next() : (from <= text.size() ? scanner_(text, from) : std::nullopt);
    if (!match) break;
    out.append(text.substr(pos, match->start - pos));
    out += replace(*match);
    // pos marks the text already copied and from the place to search next. After an empty match at
    // 3, pos stays 3 and from becomes 4, so byte 3 is still copied by the next append.
    pos = match->End();
    from = match->length > 0 ? match->End() : match->start + 1;
    ++done;
  }
  out.append(text.substr(pos));
  return out;
}

std::string LessonRegex::Replace(std::string_view text, std::string_view replacement, int count) const {
  return Replace(text, [&](const Match&) { return std::string(replacement); }, count);
}

std::vector<std::string> LessonRegex::Split(std::string_view text) const {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (const auto& match : FindAll(text)) {
    // Empty matches don't cut, so a pattern that can match nothing doesn't split the text into
    // single characters.
    if (match.length == 0) continue;
    out.emplace_back(text.substr(pos, match.start - pos));
    pos = match.End();
  }
  // The rest is added even when empty: splitting "a," at commas gives "a" and "", and a text
  // without a match gives itself.
  out.emplace_back(text.substr(pos));
  return out;
}

std::size_t LessonRegex::OffsetSteps() { return offsetSteps; }
std::size_t LessonRegex::Compilations() { return compilations; }

std::string LessonRegex::Escape(std::string_view text) {
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}-/#&~ ";
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    // The listed characters are all ASCII, so the bytes of longer UTF-8 characters pass through
    // unchanged: "a.b" becomes "a\.b".
    if (kSpecial.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace velmora
