/*
 * Turns out-of-date flags in a UI tree into finished computed styles. Both entry points build a
 * list of sheets in which position means priority, then hand it to Compute: one walks a whole
 * branch downwards, the other updates a single element. Compute gathers the matching rules, sorts
 * them weakest first and applies them, so later writes win. Parents must be finished before
 * children, because a child starts from its parent's inherited values and custom properties.
 */
#include "engine/ui/StyleResolver.h"

#include <algorithm>

#include "engine/ui/Panel.h"
#include "engine/ui/PanelSettings.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/Uss.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

namespace {

// Specificity is compared before scope, so a theme does not automatically beat these rules. A
// selector here with three classes ranks 300 and wins over a theme rule with one class, which
// ranks 100.
constexpr const char* kBuiltInSheet = R"(
.velmora-document-root { position: absolute; left: 0; top: 0; right: 0; bottom: 0; }
.velmora-panel-root { position: absolute; left: 0; top: 0; right: 0; bottom: 0; }
.velmora-scroll-view__content-viewport { flex-grow: 1; flex-shrink: 1; overflow: hidden; }
.velmora-scroll-view__content-container { flex-shrink: 0; }
.velmora-scroll-view--horizontal > .velmora-scroll-view__content-viewport { flex-direction: row; }
.velmora-scroll-view--horizontal > .velmora-scroll-view__content-viewport > .velmora-scroll-view__content-container { flex-direction: row; }
.velmora-scroll-view--vertical-horizontal > .velmora-scroll-view__content-viewport > .velmora-scroll-view__content-container { align-self: flex-start; }
.velmora-scroller { position: absolute; }
.velmora-scroller--vertical { top: 0; right: 0; bottom: 0; width: 8px; }
.velmora-scroller--horizontal { left: 0; right: 0; bottom: 0; height: 8px; }
Button { text-align: middle-center; }
TextField { text-align: middle-left; }
Toggle { flex-direction: row; }
)";

// Plain pointers without ownership: sheet and owner have to stay alive while the scope list is in
// use. With a null owner, ":root" matches just elements without a parent.
struct Scope {
  const StyleSheet* sheet;
  const VisualElement* owner;
};

struct Match {
  const StyleRule* rule;
  int specificity;
  int scope;
  int order;
};

void Compute(const VisualElement& element, const ComputedStyle& parent, const std::vector<Scope>& scopes,
             ComputedStyle& out) {
  out = ComputedStyle::Initial();
// A property that does not inherit keeps its initial value from the line above.
#define VELMORA_UI_INHERIT(type, member, name, inherited, initial) \
  if constexpr (inherited) out.member = parent.member;
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_INHERIT)
#undef VELMORA_UI_INHERIT
  out.customProperties = parent.customProperties;

  thread_local std::vector<const StyleRule*> candidates;
  std::vector<Match> matches;
  for (std::size_t s = 0; s < scopes.size(); ++s) {
    candidates.clear();
    scopes[s].sheet->CollectCandidates(element, candidates);
    for (const StyleRule* rule : candidates) {
      if (StyleSheet::Matches(rule->selector, element, scopes[s].owner)) {
        matches.push_back({rule, rule->selector.specificity, static_cast<int>(s), rule->order});
      }
    }
  }
  if (!matches.empty()) {
    // Ascending, so the strongest match is applied last. With ".a .b" from scope 0 (200) and ".c"
    // from scope 3 (100), ".c" goes first and ".a .b" overwrites it.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
      if (a.specificity != b.specificity) return a.specificity < b.specificity;
      if (a.scope != b.scope) return a.scope < b.scope;
      return a.order < b.order;
    });
    // Custom properties first, so that every value sees the final ones.
    std::shared_ptr<ComputedStyle::CustomProperties> custom;
    for (const auto& match : matches) {
      for (const auto& declaration : *match.rule->declarations) {
        if (!declaration.custom) continue;
        // Up to here the map is the one shared with the parent. The first custom declaration swaps
        // in a private copy, so that writes do not reach the parent.
        if (!custom) {
          custom = out.customProperties ? std::make_shared<ComputedStyle::CustomProperties>(*out.customProperties)
                                        : std::make_shared<ComputedStyle::CustomProperties>();
          out.customProperties = custom;
        }
        std::string value;
        if (declaration.value.find("var(") != std::string::npos) {
          // A failed substitution skips the declaration, which leaves the value of a weaker match
          // or of the parent in place.
          if (!uss::SubstituteVariables(declaration.value, out, value, declaration.property)) continue;
        } else {
          value = declaration.value;
        }
        (*custom)[declaration.property] = std::move(value);
      }
    }
    std::vector<uss::PropertyAssignment> assignments;
    for (const auto& match : matches) {
      for (const auto& declaration : *match.rule->declarations) {
        if (declaration.custom) continue;
        // The result of var() depends on the element, so such a value can be parsed only now,
        // after substitution.
        if (declaration.usesVariables) {
          std::string value;
          assignments.clear();
          if (!uss::SubstituteVariables(declaration.value, out, value)) continue;
          if (!uss::ParseValue(declaration.property, value, assignments)) continue;
          for (const auto& a : assignments) uss::Apply(out, a, parent);
        } else {
          for (const auto& a : declaration.assignments) uss::Apply(out, a, parent);
        }
      }
    }
  }
  uss::ApplyInline(out, element.InlineStyleValues(), parent);
}

// The sheets in scope of an element, outermost first (its own included).
void CollectScopes(const VisualElement& element, std::vector<Scope>& scopes) {
  scopes.push_back({&StyleResolver::BuiltInSheet(), nullptr});
  if (Panel* panel = element.GetPanel()) {
    if (auto theme = panel->Settings().ThemeStyleSheet()) scopes.push_back({theme.get(), &panel->VisualTree()});
  }
  // Parent() leads upwards, but the root's sheets need the lower index, so the chain is collected
  // first and read in reverse.
  std::vector<const VisualElement*> chain;
  for (const VisualElement* e = &element; e; e = e->Parent()) chain.push_back(e);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& sheet : (*it)->StyleSheets()) scopes.push_back({sheet.get(), *it});
  }
}

// The scope list arrives with the sheets from above; the element's own are added for its subtree
// and cut off again at the end, so siblings do not see them. The walk goes on below an element
// that needs no update, as a descendant may still be dirty.
void ResolveRecursive(VisualElement& element, const ComputedStyle& parent, std::vector<Scope>& scopes,
                      bool parentChanged) {
  std::size_t scopeCount = scopes.size();
  for (const auto& sheet : element.StyleSheets()) scopes.push_back({sheet.get(), &element});
  bool changed = false;
  if (element.IsStyleDirty() || parentChanged) {
    ComputedStyle next;
    Compute(element, parent, scopes, next);
    // A dirty element whose style comes out equal does not force its children to recompute.
    changed = !(next == element.GetComputedStyleUnchecked());
    if (changed) element.ApplyComputedStyle(std::move(next));
    element.ClearStyleDirty();
  }
  for (const auto& child : element.HierarchyChildren()) {
    ResolveRecursive(*child, element.GetComputedStyleUnchecked(), scopes, changed);
  }
  scopes.resize(scopeCount);
}

}  // namespace

const StyleSheet& StyleResolver::BuiltInSheet() {
  static const std::shared_ptr<StyleSheet> sheet = StyleSheet::Parse(kBuiltInSheet, "built-in");
  return *sheet;
}

void StyleResolver::ResolveBranch(VisualElement& root) {
  // Bring the ancestors up to date first; their styles are the parent values.
  if (root.Parent()) Resolve(*root.Parent());
  std::vector<Scope> scopes;
  // Just the sheets above root are collected, because ResolveRecursive adds root's own; collecting
  // from root itself would list those twice.
  if (root.Parent()) {
    CollectScopes(*root.Parent(), scopes);
  } else {
    scopes.push_back({&BuiltInSheet(), nullptr});
    if (Panel* panel = root.GetPanel()) {
      if (auto theme = panel->Settings().ThemeStyleSheet()) scopes.push_back({theme.get(), &panel->VisualTree()});
    }
  }
  const ComputedStyle& parent =
      root.Parent() ? root.Parent()->GetComputedStyleUnchecked() : ComputedStyle::Initial();
  ResolveRecursive(root, parent, scopes, false);
}

void StyleResolver::Resolve(const VisualElement& element) {
  if (!element.IsStyleDirty()) return;
  if (element.Parent()) Resolve(*element.Parent());
  std::vector<Scope> scopes;
  CollectScopes(element, scopes);
  const ComputedStyle& parent =
      element.Parent() ? element.Parent()->GetComputedStyleUnchecked() : ComputedStyle::Initial();
  ComputedStyle next;
  Compute(element, parent, scopes, next);
  // The element is updated through a const reference, so it must not be an object declared const.
  auto& mutableElement = const_cast<VisualElement&>(element);
  if (!(next == element.GetComputedStyleUnchecked())) mutableElement.ApplyComputedStyle(std::move(next));
  mutableElement.ClearStyleDirty();
}

}  // namespace engine::ui
