#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Uss.h"

namespace engine::ui {

class VisualElement;

// One compound part of a selector: an optional type ("Button", or "*"), an
// optional name ("#title"), classes (".card") and pseudo-classes (":hover",
// ":active", ":focus", ":disabled", ":enabled", ":checked", ":root").
struct SelectorPart {
  std::string type;  // empty: any type
  std::string name;  // empty: any name
  std::vector<std::string> classes;
  unsigned pseudoStates = 0;      // PseudoState bits that must be set
  unsigned negatedStates = 0;     // bits that must be clear (":enabled")
  bool root = false;              // ":root": an element without a parent, or a document root
};

// A complex selector: parts joined by descendant (" ") or child (">")
// combinators, left to right.
struct Selector {
  std::vector<SelectorPart> parts;
  std::vector<bool> childCombinator;  // between parts[i] and parts[i + 1]
  int specificity = 0;                // names * 10000 + (classes and pseudo-classes) * 100 + types
};

struct StyleRule {
  Selector selector;
  int order = 0;  // position in the sheet
  std::shared_ptr<const std::vector<uss::Declaration>> declarations;
};

// A style sheet in the USS-like subset (see Uss.h for values):
//
//   /* comment */
//   .panel { flex-direction: row; padding: 8px 12px; }
//   .dark .panel, #title { background-color: var(--surface, #202020); }
//   Button:hover > .icon { opacity: 0.8; }
//   :root { --surface: #ffffff; }
//
// A rule whose selector or declaration cannot be read is left out and
// reported in Problems(); the rest of the sheet still applies.
class StyleSheet {
 public:
  static std::shared_ptr<StyleSheet> Parse(std::string_view text, std::string sourceName = {});
  // From the built-in resources ("ui/Demo" reads assets/ui/Demo.uss) or a
  // file; null when missing. Problems are logged as one warning.
  static std::shared_ptr<StyleSheet> LoadResource(std::string_view resourcePath);
  static std::shared_ptr<StyleSheet> LoadFile(const std::filesystem::path& path);

  const std::string& SourceName() const { return sourceName_; }
  const std::vector<StyleRule>& Rules() const { return rules_; }
  const std::vector<std::string>& Problems() const { return problems_; }

  // Rules that may match the element (by the name, classes and type of their
  // rightmost part, and the universal ones), not yet tested.
  void CollectCandidates(const VisualElement& element, std::vector<const StyleRule*>& out) const;
  // Whether the selector matches the element.
  // `scopeOwner` is the element the sheet is attached to (what ":root" matches).
  static bool Matches(const Selector& selector, const VisualElement& element,
                      const VisualElement* scopeOwner = nullptr);

 private:
  void Index();

  std::string sourceName_;
  std::vector<StyleRule> rules_;
  std::vector<std::string> problems_;
  std::unordered_map<std::string, std::vector<std::size_t>> byName_, byClass_, byType_;
  std::vector<std::size_t> universal_;
};

}  // namespace engine::ui
