#include "lesson_screen/LessonRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "engine/core/Text.h"

namespace velmora {

struct LessonRegex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

LessonRegex::LessonRegex(std::string_view pattern, unsigned options) : impl_(std::make_unique<Impl>()) {
  uint32_t flags = 0;
  if (options & IgnoreCase) flags |= UREGEX_CASE_INSENSITIVE;
  if (options & Multiline) flags |= UREGEX_MULTILINE;
  if (options & Singleline) flags |= UREGEX_DOTALL;
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  impl_->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), flags,
      parseError, status));
  if (U_FAILURE(status) || !impl_->pattern) {
    throw std::invalid_argument("Bad pattern: " + std::string(pattern) + " (" + u_errorName(status) + ")");
  }
}

LessonRegex::~LessonRegex() = default;

namespace {

// Matches in one UTF-16 copy of the text; offsets go back to UTF-8 bytes.
class Scan {
 public:
  Scan(const icu::RegexPattern& pattern, std::string_view text)
      : text_(text),
        wide_(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))) {
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(pattern.matcher(wide_, status));
    if (U_FAILURE(status)) matcher_.reset();
  }

  std::optional<LessonRegex::Match> Next(std::optional<std::size_t> fromByte = std::nullopt) {
    if (!matcher_) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    bool found;
    if (fromByte) {
      auto from = static_cast<int64_t>(engine::text::Utf16IndexFromUtf8Offset(text_, *fromByte));
      if (from > wide_.length()) return std::nullopt;
      found = matcher_->find(from, status);
    } else {
      found = matcher_->find(status);
    }
    if (!found || U_FAILURE(status)) return std::nullopt;
    LessonRegex::Match match;
    const int32_t groups = matcher_->groupCount();
    for (int32_t g = 0; g <= groups; ++g) {
      const int32_t start = matcher_->start(g, status);
      const int32_t end = matcher_->end(g, status);
      if (start < 0) {
        match.groups.emplace_back();
        match.groupStarts.push_back(std::string::npos);
        continue;
      }
      const auto byteStart = ByteOffset(start);
      const auto byteEnd = ByteOffset(end);
      match.groups.emplace_back(text_.substr(byteStart, byteEnd - byteStart));
      match.groupStarts.push_back(byteStart);
      if (g == 0) {
        match.start = byteStart;
        match.length = byteEnd - byteStart;
      }
    }
    return match;
  }

 private:
  std::size_t ByteOffset(int32_t utf16) { return engine::text::Utf8OffsetFromUtf16Index(text_, static_cast<std::size_t>(utf16)); }

  std::string_view text_;
  icu::UnicodeString wide_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
};

}  // namespace

std::optional<LessonRegex::Match> LessonRegex::Find(std::string_view text, std::size_t from) const {
  Scan scan(*impl_->pattern, text);
  return scan.Next(from);
}

std::vector<LessonRegex::Match> LessonRegex::FindAll(std::string_view text) const {
  std::vector<Match> out;
  Scan scan(*impl_->pattern, text);
  while (auto match = scan.Next()) out.push_back(std::move(*match));
  return out;
}

std::string LessonRegex::Replace(std::string_view text, const std::function<std::string(const Match&)>& replace,
                                 int count) const {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  int done = 0;
  Scan scan(*impl_->pattern, text);
  while (count < 0 || done < count) {
    auto match = scan.Next();
    if (!match) break;
    out.append(text.substr(pos, match->start - pos));
    out += replace(*match);
    pos = match->End();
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
    if (match.length == 0) continue;
    out.emplace_back(text.substr(pos, match.start - pos));
    pos = match.End();
  }
  out.emplace_back(text.substr(pos));
  return out;
}

std::string LessonRegex::Escape(std::string_view text) {
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}-/#&~ ";
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace velmora
