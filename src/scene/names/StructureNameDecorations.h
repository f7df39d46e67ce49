#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The decorations engine names of structures carry, found by scanning: copy
// markers ("(Clone)", " (2)", ".001"), side suffixes (".lt", ".rt"), the
// "pins" container words of marker parents, copy numbers and blank runs.
// Names come from model files and stored quizzes, so every operation reads
// its text a bounded number of times, without recursion. Blanks are the
// ASCII white-space characters (space, tab, line feed, vertical tab, form
// feed, carriage return); letters are compared ignoring ASCII case unless
// said otherwise.
class StructureNameDecorations {
 public:
  // The name without the longest run of decorations that ends it: copy
  // markers "(clone)" and "(<digits>)" (each with any blanks before it) and
  // "." followed by three digits; with `sides`, also ".lt" and ".rt".
  // "Humerus.lt (2)(Clone)" gives "Humerus" with sides, "Humerus.lt" without.
  static std::string_view StripDecorations(std::string_view name, bool sides);

  // A marker parent's name without its container words: a last word "pin"
  // or "pins" (a word boundary before it) with the blanks before it, then a
  // leading "pin of " or "pins of " (one or more blanks around "of"), then a
  // side suffix ".lt" or ".rt" at the end.
  static std::string StripPinWords(std::string_view parentName);

  // The text without a copy number "(<digits>)" at its end, with the blanks
  // around it: "rib (2) " gives "rib".
  static std::string_view StripCopyNumber(std::string_view text);

  // Every run of blanks and underscores as one space.
  static std::string CollapseBlankRuns(std::string_view text);

  // A structure type text without side suffixes ".lt" / ".rt" (lower case,
  // ending a word) and without digits: "muscle.lt, upper limb 2" gives
  // "muscle, upper limb ".
  static std::string WithoutSidesAndDigits(std::string_view typeText);
};

}  // namespace velmora
