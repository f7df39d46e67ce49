#pragma once

namespace engine::ui {

class StyleSheet;
class VisualElement;

// The cascade: computes the style of elements from the initial values, the
// inherited ones, the rules of every style sheet in scope and the inline
// style. In scope for an element are, in rising priority at equal
// specificity: the built-in sheet, the panel's theme sheet, then the sheets
// attached to its ancestors from the root down, then its own.
class StyleResolver {
 public:
  // Computes every out-of-date style of the branch, parents before children.
  static void ResolveBranch(VisualElement& root);
  // Computes one element's style now (its out-of-date ancestors first).
  static void Resolve(const VisualElement& element);
  // The built-in rules every panel applies (document roots fill their panel,
  // the parts of composite widgets).
  static const StyleSheet& BuiltInSheet();
};

}  // namespace engine::ui
