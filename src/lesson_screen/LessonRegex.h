#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A compiled regular expression over UTF-8 text (ICU's engine, so letter case
// is folded for every script, not only ASCII). Match positions are byte
// offsets into the UTF-8 text. A pattern is compiled once; matching is
// read-only and may run from any thread. The searches of one call go on from
// the match before, so turning the positions of all its matches into byte
// offsets costs one walk over the text, however many matches there are.
class LessonRegex {
 public:
  enum Options : unsigned {
    None = 0,
    IgnoreCase = 1,  // culture-invariant case folding
    Multiline = 2,   // ^ and $ at every line
    Singleline = 4,  // . matches line feeds too
  };

  struct Match {
    std::size_t start = 0;   // bytes
    std::size_t length = 0;  // bytes
    // Group 0 is the whole match; an unmatched group is empty with npos start.
    std::vector<std::string> groups;
    std::vector<std::size_t> groupStarts;
    std::size_t End() const { return start + length; }
    const std::string& Group(std::size_t i) const { return groups.at(i); }
  };

  // Finds the first match at or after a byte offset by hand.
  using Scanner = std::optional<Match> (*)(std::string_view text, std::size_t from);

  // `required`: a text that every match holds (case as written), so that a
  // text without it is answered without a search. `scanner`: hand-written
  // code that finds the pattern's matches, for a rule that runs on every
  // line; the pattern stays compiled so that the two can be compared.
  LessonRegex(std::string_view pattern, unsigned options = None, std::string_view required = {},
              Scanner scanner = nullptr);
  ~LessonRegex();
  LessonRegex(const LessonRegex&) = delete;
  LessonRegex& operator=(const LessonRegex&) = delete;

  // The first match at or after the byte offset `from`.
  std::optional<Match> Find(std::string_view text, std::size_t from = 0) const;
  bool IsMatch(std::string_view text) const { return Find(text).has_value(); }
  std::vector<Match> FindAll(std::string_view text) const;
  // Each match replaced by what `replace` makes of it; at most `count`
  // replacements (negative: all).
  std::string Replace(std::string_view text, const std::function<std::string(const Match&)>& replace,
                      int count = -1) const;
  std::string Replace(std::string_view text, std::string_view replacement, int count = -1) const;
  // The pieces between the matches (all of them, empty ones included).
  std::vector<std::string> Split(std::string_view text) const;
  // Every match as the pattern itself finds them (for a rule with a
  // scanner: what its scanner must agree with).
  std::vector<Match> FindAllByPattern(std::string_view text) const;

  // The text with every character that means something in a pattern escaped.
  static std::string Escape(std::string_view text);

  // The characters this thread's searches have stepped over to turn match
  // positions into byte offsets: the work of finding the matches, which
  // grows with the length of the texts searched, not with their matches.
  static std::size_t OffsetSteps();
  // The patterns this thread has compiled (each costs milliseconds for a
  // pattern that ignores case).
  static std::size_t Compilations();

 private:
  bool CannotMatch(std::string_view text) const {
    return !required_.empty() && text.find(required_) == std::string_view::npos;
  }

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string required_;
  Scanner scanner_ = nullptr;
};

}  // namespace velmora
