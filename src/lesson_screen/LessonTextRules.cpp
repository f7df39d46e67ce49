/*
 * Holds the one shared rule set and two plain scans that stand in for regular-expression searches.
 * The rule set hands each scan to the pattern it replaces, so a scan must fill its match as that
 * pattern would: group 0 the whole match, then the captured parts, all starts as byte offsets into
 * the full text. Neither scan keeps state between calls.
 */
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

// Built on the first call; a function-local static is initialised once even when threads race for
// it.
const LessonTextRules& LessonTextRules::Get() {
  static const LessonTextRules rules;
  return rules;
}

std::optional<LessonRegex::Match> LessonTextRules::FindStructureLink(std::string_view text, std::size_t from) {
  for (std::size_t open = text.find('[', from); open != std::string_view::npos; open = text.find('[', open + 1)) {
    if (open > 0 && text[open - 1] == '!') continue;
    // Stopping at either bracket lets an inner '[' start afresh: in "[a[femur](Femur.lt)" the link
    // starts at byte 2, its groups at 3 and 10.
    const std::size_t close = text.find_first_of("[]", open + 1);
    if (close == std::string_view::npos) return std::nullopt;  // no later '[' can close either
    if (text[close] != ']' || close == open + 1) continue;
    if (close + 1 >= text.size() || text[close + 1] != '(') continue;
    const std::size_t end = text.find_first_of("()", close + 2);
    if (end == std::string_view::npos || text[end] != ')' || end == close + 2) continue;
    LessonRegex::Match match;
    match.start = open;
    match.length = end + 1 - open;
    match.groups = {std::string(text.substr(open, end + 1 - open)), std::string(text.substr(open + 1, close - open - 1)),
                    std::string(text.substr(close + 2, end - close - 2))};
    match.groupStarts = {open, open + 1, close + 2};
    return match;
  }
  return std::nullopt;
}

namespace {

// The letters of "link" at `at` ignoring case; their byte length, 0 when not.
std::size_t LinkWordAt(std::string_view text, std::size_t at) {
  // Three bytes in UTF-8, so the matched word is 4 or 6 bytes long and callers must add the
  // returned length.
  static constexpr std::string_view kKelvin = "\u212A";
  std::size_t pos = at;
  for (char letter : std::string_view("link")) {
    if (pos < text.size() && (text[pos] | 0x20) == letter) {
      ++pos;
    } else if (letter == 'k' && text.substr(pos, kKelvin.size()) == kKelvin) {
      pos += kKelvin.size();
    } else {
      return 0;
    }
  }
  return pos - at;
}

}  // namespace

std::optional<LessonRegex::Match> LessonTextRules::FindLinkTag(std::string_view text, std::size_t from) {
  for (std::size_t open = text.find('<', from); open != std::string_view::npos; open = text.find('<', open + 1)) {
    const std::size_t word = LinkWordAt(text, open + 1);
    if (word == 0) continue;
    const std::size_t id = open + 1 + word + 2;
    if (text.substr(open + 1 + word, 2) != "=\"") continue;
    // An empty id passes, as in the pattern. With the tag at byte 0 and the id a:3, the id starts
    // at 7, the quote is at 10 and the length is 12.
    const std::size_t quote = text.find('"', id);
    if (quote == std::string_view::npos) return std::nullopt;  // no later tag can close either
    if (quote + 1 >= text.size() || text[quote + 1] != '>') continue;
    LessonRegex::Match match;
    match.start = open;
    match.length = quote + 2 - open;
    match.groups = {std::string(text.substr(open, match.length)), std::string(text.substr(id, quote - id))};
    match.groupStarts = {open, id};
    return match;
  }
  return std::nullopt;
}

}  // namespace velmora
