/*
 * Cuts engine names down to their plain part with hand-written character scans. The public
 * functions are independent of each other, keep no state and share the small ASCII helpers below.
 * Those that return a string_view point into the caller's text, which must outlive the result; the
 * others build a new string.
 */
#include "scene/names/StructureNameDecorations.h"

#include <vector>

#include "engine/core/ScanSteps.h"

namespace velmora {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes outside ASCII are not word characters, so a Cyrillic letter in UTF-8 counts as a word
// boundary.
bool IsWordChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` holds `lowerWord` at `at`, ignoring ASCII case.
bool HasAt(std::string_view text, std::size_t at, std::string_view lowerWord) {
  // Testing the position first keeps the unsigned subtraction from wrapping round.
  if (at > text.size() || text.size() - at < lowerWord.size()) return false;
  for (std::size_t i = 0; i < lowerWord.size(); ++i) {
    if (Lower(text[at + i]) != lowerWord[i]) return false;
  }
  return true;
}

bool EndsWithSide(std::string_view text) {
  return text.size() >= 3 && (HasAt(text, text.size() - 3, ".lt") || HasAt(text, text.size() - 3, ".rt"));
}

}  // namespace

// For "Humerus.lt (2)(Clone)" with sides, "(Clone)" at 14 reaches the end, "(2)" at 11 reaches 14,
// the blank at 10 joins it and ".lt" at 7 reaches 10. The start moves from 21 to 14, 11, 10 and 7,
// leaving "Humerus".
std::string_view StructureNameDecorations::StripDecorations(std::string_view name, bool sides) {
  // From the end backwards: endsRun[i] says whether name[i..] is a run of
  // decorations (or empty). Each position looks at a fixed number of
  // characters and at endsRun of positions after it, so the scan is linear.
  const std::size_t n = name.size();
  std::vector<char> endsRun(n + 1, 0);
  endsRun[n] = 1;
  std::size_t start = n;
  // The end of the digit run holding name[i + 1], and whether a copy marker
  // in brackets ending a run starts right after the blanks at i.
  std::size_t digitsEnd = n;
  bool markerAfterBlanks = false;
  for (std::size_t i = n; i-- > 0;) {
    const char c = name[i];
    bool bracketed = false;
    if (c == '(') {
      if (HasAt(name, i, "(clone)")) {
        // HasAt has matched seven characters, so i + 7 is at most n, and endsRun has n + 1
        // elements.
        bracketed = endsRun[i + 7] != 0;
      } else if (i + 1 < n && IsDigit(name[i + 1])) {
        // The digit run starting at i + 1 was the last one scanned, so digitsEnd is the place
        // where its closing bracket must be.
        bracketed = digitsEnd < n && name[digitsEnd] == ')' && endsRun[digitsEnd + 1] != 0;
      }
    }
    bool here = bracketed;
    if (c == '.') {
      // Exactly three digits count: in ".0012" the rest after three digits is "2", which is no
      // decoration, so the name stays whole.
      here = i + 3 < n && IsDigit(name[i + 1]) && IsDigit(name[i + 2]) && IsDigit(name[i + 3]) && endsRun[i + 4];
      here = here || (sides && (HasAt(name, i, ".lt") || HasAt(name, i, ".rt")) && endsRun[i + 3]);
    }
    // Blanks pass the flag on and any other character resets it, so blanks are cut only before a
    // bracketed marker. "rib .001" keeps its blank, and a blank at the very end stops all
    // stripping.
    if (IsBlank(c)) {
      here = markerAfterBlanks;
    } else {
      markerAfterBlanks = bracketed;
    }
    if (IsDigit(c) && (i + 1 == n || !IsDigit(name[i + 1]))) digitsEnd = i + 1;
    endsRun[i] = here ? 1 : 0;
    // Marked positions reach the end of the name without a gap, so the last one stored, the
    // smallest, starts the longest run.
    if (here) start = i;
  }
  engine::ScanSteps::Add(n);
  return name.substr(0, start);
}

std::string StructureNameDecorations::StripPinWords(std::string_view parentName) {
  std::string_view name = parentName;
  // A last word "pin" or "pins" and the blanks before it.
  for (std::string_view word : {std::string_view("pins"), std::string_view("pin")}) {
    if (name.size() < word.size() || !HasAt(name, name.size() - word.size(), word)) continue;
    std::size_t at = name.size() - word.size();
    // The letters belong to a longer word, as in "Chopin", so the name is left as it is.
    if (at > 0 && IsWordChar(name[at - 1])) break;
    while (at > 0 && IsBlank(name[at - 1])) --at;
    name = name.substr(0, at);
    break;
  }
  // A leading "pin of " or "pins of ".
  if (HasAt(name, 0, "pin")) {
    std::size_t at = 3;
    if (at < name.size() && Lower(name[at]) == 's') ++at;
    const std::size_t blanks = at;
    while (at < name.size() && IsBlank(name[at])) ++at;
    if (at > blanks && HasAt(name, at, "of")) {
      at += 2;
      const std::size_t after = at;
      while (at < name.size() && IsBlank(name[at])) ++at;
      // Cut only when a blank follows "of", so "pin often" is not taken for a container phrase.
      if (at > after) name = name.substr(at);
    }
  }
  if (EndsWithSide(name)) name.remove_suffix(3);
  engine::ScanSteps::Add(parentName.size());
  return std::string(name);
}

std::string_view StructureNameDecorations::StripCopyNumber(std::string_view text) {
  engine::ScanSteps::Add(text.size());
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  if (end == 0 || text[end - 1] != ')') return text;
  std::size_t digits = end - 1;
  while (digits > 0 && IsDigit(text[digits - 1])) --digits;
  // Empty brackets, or digits without an opening bracket, are no copy number; the text then comes
  // back whole, with its trailing blanks.
  if (digits == end - 1 || digits == 0 || text[digits - 1] != '(') return text;
  std::size_t start = digits - 1;
  while (start > 0 && IsBlank(text[start - 1])) --start;
  return text.substr(0, start);
}

std::string StructureNameDecorations::CollapseBlankRuns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inRun = false;
  for (char c : text) {
    const bool blank = IsBlank(c) || c == '_';
    // A run at either end also leaves one space, since nothing is trimmed: "_rib__2" gives " rib
    // 2".
    if (!blank) out += c;
    else if (!inRun) out += ' ';
    inRun = blank;
  }
  engine::ScanSteps::Add(text.size());
  return out;
}

std::string StructureNameDecorations::WithoutSidesAndDigits(std::string_view typeText) {
  std::string out;
  out.reserve(typeText.size());
  const std::size_t n = typeText.size();
  for (std::size_t i = 0; i < n;) {
    const char c = typeText[i];
    // The suffix must end a word, so ".lt," is dropped while ".ltd" stays.
    const bool side = c == '.' && i + 2 < n && (typeText[i + 1] == 'l' || typeText[i + 1] == 'r') &&
                      typeText[i + 2] == 't' && (i + 3 == n || !IsWordChar(typeText[i + 3]));
    if (side) {
      i += 3;
    } else if (IsDigit(c)) {
      while (i < n && IsDigit(typeText[i])) ++i;
    } else {
      out += c;
      ++i;
    }
  }
  engine::ScanSteps::Add(n);
  return out;
}

}  // namespace velmora
