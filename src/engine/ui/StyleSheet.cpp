/*
 * Reads style sheet text into rules and finds the rules that fit an element. Parse strips
 * comments, cuts the text into selector lists and declaration blocks, stores one rule per selector
 * and finally indexes the rules by their rightmost part. Matching then takes two steps:
 * CollectCandidates uses that index for a quick preselection, and Matches tests a selector in
 * full, from right to left up the element tree. Input that cannot be read becomes an entry in the
 * problem list instead of stopping the load with an error.
 */
#include "engine/ui/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

namespace {

std::string StripComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      out += c;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      auto end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      out += ' ';
      // Lands on the closing '/', which the loop's own increment then steps over.
      i = end + 1;
      continue;
    }
    out += c;
  }
  return out;
}

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Reads one selector; false with a reason when it cannot.
bool ParseSelector(std::string_view text, Selector& selector, std::string& problem) {
  std::size_t pos = 0;
  bool pendingChild = false;
  // Totals over all parts, for the ranking. "Button:hover > .icon" has one type and two classes
  // (the pseudo-class counts as one), which gives 2 * 100 + 1 = 201.
  int names = 0, classes = 0, types = 0;
  auto skipSpaces = [&] {
    bool any = false;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
      ++pos;
      any = true;
    }
    return any;
  };
  skipSpaces();
  while (pos < text.size()) {
    if (text[pos] == '>') {
      // A '>' needs a part on its left and must not follow another '>'. One left open at the end
      // is rejected after the loop.
      if (selector.parts.empty() || pendingChild) {
        problem = "misplaced '>'";
        return false;
      }
      pendingChild = true;
      ++pos;
      skipSpaces();
      continue;
    }
    SelectorPart part;
    bool any = false;
    while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])) && text[pos] != '>') {
      char c = text[pos];
      auto readName = [&] {
        std::size_t start = pos;
        while (pos < text.size() && IsNameChar(text[pos])) ++pos;
        return std::string(text.substr(start, pos - start));
      };
      // Sets no condition and adds nothing to the ranking; it only marks the part as begun, so a
      // type name can no longer follow.
      if (c == '*') {
        ++pos;
        any = true;
        continue;
      }
      if (c == '#' || c == '.' || c == ':') {
        ++pos;
        std::string name = readName();
        if (name.empty()) {
          problem = std::string("empty name after '") + c + "'";
          return false;
        }
        if (c == '#') {
          part.name = name;
          ++names;
        } else if (c == '.') {
          part.classes.push_back(name);
          ++classes;
        } else {
          // Pseudo-classes ignore case, unlike types, names and classes, which are stored as
          // written.
          std::string lower = text::ToLower(name);
          if (lower == "hover") part.pseudoStates |= PseudoHover;
          else if (lower == "active") part.pseudoStates |= PseudoActive;
          else if (lower == "focus") part.pseudoStates |= PseudoFocus;
          else if (lower == "disabled") part.pseudoStates |= PseudoDisabled;
          else if (lower == "checked") part.pseudoStates |= PseudoChecked;
          else if (lower == "enabled") part.negatedStates |= PseudoDisabled;
          else if (lower == "root") part.root = true;
          else {
            problem = "unsupported pseudo-class ':" + name + "'";
            return false;
          }
          ++classes;
        }
        any = true;
        continue;
      }
      if (IsNameChar(c)) {
        if (any) {
          problem = "a type must come first in '" + std::string(text) + "'";
          return false;
        }
        part.type = readName();
        ++types;
        any = true;
        continue;
      }
      problem = std::string("unexpected '") + c + "' in selector";
      return false;
    }
    if (!any) {
      problem = "empty selector part";
      return false;
    }
    // Pushed for each part but the first, so the list stays one shorter than the parts, as
    // MatchFrom expects.
    if (!selector.parts.empty()) selector.childCombinator.push_back(pendingChild);
    pendingChild = false;
    selector.parts.push_back(std::move(part));
    skipSpaces();
  }
  if (selector.parts.empty() || pendingChild) {
    problem = "incomplete selector '" + std::string(text) + "'";
    return false;
  }
  // Counted wide and saturated: a selector of many thousand parts cannot
  // overflow the ranking.
  std::int64_t specificity = std::int64_t{names} * 10000 + std::int64_t{classes} * 100 + types;
  selector.specificity = static_cast<int>(std::min<std::int64_t>(specificity, std::numeric_limits<int>::max()));
  return true;
}

bool PartMatches(const SelectorPart& part, const VisualElement& element, const VisualElement* scopeOwner) {
  if (!part.type.empty() && element.TypeName() != part.type) return false;
  if (!part.name.empty() && element.Name() != part.name) return false;
  for (const auto& c : part.classes) {
    if (!element.ClassListContains(c)) return false;
  }
  if (part.pseudoStates != 0 || part.negatedStates != 0) {
    unsigned states = element.PseudoStates();
    if ((states & part.pseudoStates) != part.pseudoStates) return false;
    if ((states & part.negatedStates) != 0) return false;
  }
  // A null scopeOwner equals no element's address, which leaves the missing parent as the one way
  // to match.
  if (part.root && !(element.Parent() == nullptr || &element == scopeOwner)) return false;
  return true;
}

// Tests the part at index against the element, then looks for the parts to its left among the
// ancestors. A descendant combinator tries further ancestors when the nearest fit fails higher up:
// for ".a > .b .c" on the nesting a, b, b, c, the inner b has the wrong parent, but the outer b
// succeeds.
bool MatchFrom(const Selector& selector, int index, const VisualElement* element, const VisualElement* scopeOwner) {
  if (!PartMatches(selector.parts[index], *element, scopeOwner)) return false;
  if (index == 0) return true;
  bool child = selector.childCombinator[index - 1];
  for (const VisualElement* ancestor = element->Parent(); ancestor; ancestor = ancestor->Parent()) {
    if (MatchFrom(selector, index - 1, ancestor, scopeOwner)) return true;
    // A child combinator allows the direct parent alone, so the search ends after one try.
    if (child) return false;
  }
  return false;
}

}  // namespace

std::shared_ptr<StyleSheet> StyleSheet::Parse(std::string_view text, std::string sourceName) {
  auto sheet = std::make_shared<StyleSheet>();
  sheet->sourceName_ = std::move(sourceName);
  std::string clean = StripComments(text);
  // A view into the stripped copy, which therefore has to live until the loop is done.
  std::string_view rest = clean;
  int order = 0;
  while (true) {
    rest = text::TrimStartView(rest);
    if (rest.empty()) break;
    if (rest.front() == '@') {
      // At-rules (imports, media queries) are not supported: skip the
      // statement or its block.
      // The first of ';' and '{' decides, found in one scan (a sheet of
      // many short at-rules stays linear).
      auto end = rest.find_first_of(";{");
      auto semicolon = end != std::string_view::npos && rest[end] == ';' ? end : std::string_view::npos;
      auto brace = end != std::string_view::npos && rest[end] == '{' ? end : std::string_view::npos;
      if (brace != std::string_view::npos) {
        // Counts nested braces to skip the whole block: in "@media x { .a { } }" the depth goes 1,
        // 2, 1, 0 and the skip ends at the last brace. A block that never closes uses up the rest
        // of the sheet.
        int depth = 0;
        std::size_t i = brace;
        for (; i < rest.size(); ++i) {
          if (rest[i] == '{') ++depth;
          else if (rest[i] == '}' && --depth == 0) break;
        }
        sheet->problems_.push_back("unsupported at-rule skipped");
        rest = i < rest.size() ? rest.substr(i + 1) : std::string_view{};
      } else {
        sheet->problems_.push_back("unsupported at-rule skipped");
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
      }
      continue;
    }
    auto open = rest.find('{');
    if (open == std::string_view::npos) {
      sheet->problems_.push_back("text after the last rule ignored");
      break;
    }
    // The first '}' ends the rule, so blocks do not nest here.
    auto close = rest.find('}', open);
    if (close == std::string_view::npos) {
      sheet->problems_.push_back("rule without closing '}'");
      break;
    }
    std::string_view selectors = rest.substr(0, open);
    std::string_view body = rest.substr(open + 1, close - open - 1);
    rest = rest.substr(close + 1);

    std::vector<std::string> problems;
    // Parsed once and shared by every selector of the list: ".a, .b { ... }" gives two rules
    // pointing at the same declarations.
    auto declarations = std::make_shared<const std::vector<uss::Declaration>>(uss::ParseDeclarations(body, &problems));
    for (auto& p : problems) sheet->problems_.push_back(std::move(p));
    for (auto& selectorText : text::Split(selectors, ',', text::SplitTrim | text::SplitRemoveEmpty)) {
      StyleRule rule;
      std::string problem;
      // A bad selector drops out alone; the others in its list still become rules, and it takes no
      // order number.
      if (!ParseSelector(selectorText, rule.selector, problem)) {
        sheet->problems_.push_back("selector '" + selectorText + "': " + problem);
        continue;
      }
      rule.order = order++;
      rule.declarations = declarations;
      sheet->rules_.push_back(std::move(rule));
    }
  }
  sheet->Index();
  return sheet;
}

namespace {
// A sheet with problems is still returned, with the rules that could be read.
std::shared_ptr<StyleSheet> Loaded(const std::string& text, const std::string& source) {
  auto sheet = StyleSheet::Parse(text, source);
  if (!sheet->Problems().empty()) {
    Debug::LogWarning("Style sheet " + source + ": " + text::Join(sheet->Problems(), "; "));
  }
  return sheet;
}
}  // namespace

std::shared_ptr<StyleSheet> StyleSheet::LoadResource(std::string_view resourcePath) {
  // Only .uss files: a layout of the same name sits beside its sheet.
  auto file = Resources::Locate(resourcePath, {".uss"});
  // A path that is not located and a file that cannot be read end in the same warning and a null
  // result.
  auto text = file ? files::ReadAllText(*file) : std::nullopt;
  if (!text) {
    Debug::LogWarning("Style sheet " + std::string(resourcePath) + " was not found.");
    return nullptr;
  }
  return Loaded(*text, std::string(resourcePath));
}

std::shared_ptr<StyleSheet> StyleSheet::LoadFile(const std::filesystem::path& path) {
  auto text = files::ReadAllText(path);
  if (!text) {
    Debug::LogWarning("Style sheet " + path.string() + " cannot be read.");
    return nullptr;
  }
  return Loaded(*text, path.string());
}

// Puts each rule in exactly one bucket, preferring name, then first class, then type. Runs once,
// after the last rule is added; a second run would enter each rule twice. The call to back()
// relies on ParseSelector rejecting selectors without parts.
void StyleSheet::Index() {
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    const SelectorPart& last = rules_[i].selector.parts.back();
    if (!last.name.empty()) byName_[last.name].push_back(i);
    else if (!last.classes.empty()) byClass_[last.classes.front()].push_back(i);
    else if (!last.type.empty()) byType_[last.type].push_back(i);
    else universal_.push_back(i);
  }
}

// Appends without clearing, so the caller empties the list. Results come bucket by bucket, not in
// sheet order, and the pointers lead into rules_, so they last only while the sheet lives and its
// rules stay unchanged.
void StyleSheet::CollectCandidates(const VisualElement& element, std::vector<const StyleRule*>& out) const {
  auto add = [&](const std::vector<std::size_t>& indexes) {
    for (auto i : indexes) out.push_back(&rules_[i]);
  };
  if (!element.Name().empty()) {
    if (auto it = byName_.find(element.Name()); it != byName_.end()) add(it->second);
  }
  for (const auto& c : element.GetClasses()) {
    if (auto it = byClass_.find(c); it != byClass_.end()) add(it->second);
  }
  if (auto it = byType_.find(std::string(element.TypeName())); it != byType_.end()) add(it->second);
  add(universal_);
}

bool StyleSheet::Matches(const Selector& selector, const VisualElement& element, const VisualElement* scopeOwner) {
  // Without this check the start index below would be -1.
  if (selector.parts.empty()) return false;
  return MatchFrom(selector, static_cast<int>(selector.parts.size()) - 1, &element, scopeOwner);
}

}  // namespace engine::ui
