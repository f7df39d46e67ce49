#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/ui/ComputedStyle.h"
#include "engine/ui/EventBase.h"
#include "engine/ui/InlineStyle.h"

namespace engine::ui {

class ElementScheduler;
class Panel;
class StyleSheet;

enum class PickingMode { Position, Ignore };

// Interaction states the style sheets can select (":hover", ":active",
// ":focus", ":checked"; ":disabled" follows the enabled state).
enum PseudoState : unsigned {
  PseudoNone = 0,
  PseudoHover = 1,
  PseudoActive = 2,
  PseudoFocus = 4,
  PseudoDisabled = 8,
  PseudoChecked = 16,
};

// Identifies a registered event callback (for UnregisterCallback).
struct CallbackId {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The building block of every screen: a node of the UI tree with a name, a
// list of style classes, an inline style, children, event callbacks and a
// scheduler. Elements are held by std::shared_ptr (make them with
// std::make_shared); a parent owns its children.
//
// Two views of the children: Add, Insert, Remove, Clear, IndexOf, ChildCount
// and ElementAt work on the content container (the element itself, or an
// inner element for composite widgets such as ScrollView); Hierarchy*
// operations work on the element's physical children. Parent() is the
// physical parent.
//
// Layout readouts (Layout, WorldBound, ContentRect, ResolvedWidth/Height) are
// filled by the panel's layout pass and start as NaN; SetLayout lets a test
// or a manual layout set them.
class VisualElement : public std::enable_shared_from_this<VisualElement> {
 public:
  VisualElement();
  explicit VisualElement(std::string name);
  VisualElement(const VisualElement&) = delete;
  VisualElement& operator=(const VisualElement&) = delete;
  virtual ~VisualElement();

  // The type name the style sheets' type selectors and the layout files use.
  virtual std::string_view TypeName() const { return "VisualElement"; }

  // ---- identity -----------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tooltip() const { return tooltip_; }
  void SetTooltip(std::string tooltip) { tooltip_ = std::move(tooltip); }
  // Anything the code wants to keep on the element.
  const std::any& UserData() const { return userData_; }
  std::any& UserData() { return userData_; }
  void SetUserData(std::any data) { userData_ = std::move(data); }

  // ---- style classes -------------------------------------------------------
  void AddToClassList(std::string_view className);
  void RemoveFromClassList(std::string_view className);
  void ToggleInClassList(std::string_view className);
  // Adds the class when enable, removes it otherwise.
  void EnableInClassList(std::string_view className, bool enable);
  bool ClassListContains(std::string_view className) const;
  void ClearClassList();
  const std::vector<std::string>& GetClasses() const { return classes_; }

  // ---- hierarchy (content container) ---------------------------------------
  // Adds at the end; a child that has a parent is moved. Adding an element to
  // itself or to one of its descendants throws std::invalid_argument.
  void Add(std::shared_ptr<VisualElement> child);
  void Insert(int index, std::shared_ptr<VisualElement> child);
  // Removes a child of the content container; false when it is none.
  bool Remove(const VisualElement* child);
  bool Remove(const std::shared_ptr<VisualElement>& child) { return Remove(child.get()); }
  void RemoveAt(int index);
  void Clear();
  int IndexOf(const VisualElement* child) const;
  int IndexOf(const std::shared_ptr<VisualElement>& child) const { return IndexOf(child.get()); }
  int ChildCount() const;
  std::shared_ptr<VisualElement> ElementAt(int index) const;
  std::vector<std::shared_ptr<VisualElement>> Children() const;
  // Where Add puts children.
  virtual VisualElement* ContentContainer() { return this; }
  const VisualElement* ContentContainer() const { return const_cast<VisualElement*>(this)->ContentContainer(); }

  // ---- hierarchy (physical) ------------------------------------------------
  VisualElement* Parent() const { return parent_; }
  std::shared_ptr<VisualElement> ParentShared() const;
  void HierarchyAdd(std::shared_ptr<VisualElement> child);
  void HierarchyInsert(int index, std::shared_ptr<VisualElement> child);
  bool HierarchyRemove(const VisualElement* child);
  void HierarchyClear();
  int HierarchyIndexOf(const VisualElement* child) const;
  int HierarchyChildCount() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<VisualElement>>& HierarchyChildren() const { return children_; }
  // Removes the element from its parent (nothing without one).
  void RemoveFromHierarchy();
  // Moves the element to the end (front) or the start (back) of its parent's
  // children; the last child draws on top and is picked first.
  void BringToFront();
  void SendToBack();
  // This element or one of its descendants.
  bool Contains(const VisualElement* element) const;
  // The topmost ancestor (this element when it has no parent).
  VisualElement* Root();

  // ---- queries ---------------------------------------------------------------
  // The first element of this branch (itself included, in document order)
  // of type T whose name and class match; an empty name or class matches any.
  template <class T = VisualElement>
  std::shared_ptr<T> Q(std::string_view name = {}, std::string_view className = {}) const {
    std::shared_ptr<T> found;
    const_cast<VisualElement*>(this)->VisitBranch([&](VisualElement& e) {
      if (!MatchesQuery(e, name, className)) return true;
      if (auto typed = std::dynamic_pointer_cast<T>(e.shared_from_this())) {
        found = std::move(typed);
        return false;
      }
      return true;
    });
    return found;
  }
  // Every match, in document order.
  template <class T = VisualElement>
  std::vector<std::shared_ptr<T>> Query(std::string_view name = {}, std::string_view className = {}) const {
    std::vector<std::shared_ptr<T>> found;
    const_cast<VisualElement*>(this)->VisitBranch([&](VisualElement& e) {
      if (MatchesQuery(e, name, className)) {
        if (auto typed = std::dynamic_pointer_cast<T>(e.shared_from_this())) found.push_back(std::move(typed));
      }
      return true;
    });
    return found;
  }
  // Depth first, in document order, this element first; the visitor returns
  // false to stop. Answers whether the walk ran to the end.
  bool VisitBranch(const std::function<bool(VisualElement&)>& visit);

  // ---- state -------------------------------------------------------------------
  bool EnabledSelf() const { return enabledSelf_; }
  // Enabled itself and every ancestor enabled.
  bool EnabledInHierarchy() const;
  void SetEnabled(bool enabled);
  PickingMode GetPickingMode() const { return pickingMode_; }
  void SetPickingMode(PickingMode mode) { pickingMode_ = mode; }
  bool Focusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index) { tabIndex_ = index; }
  // Focusable, enabled in the hierarchy, displayed and on a panel.
  bool CanGrabFocus() const;
  // Takes the keyboard focus of its panel (nothing when it cannot).
  void Focus();
  // Gives the focus up when it has it.
  void Blur();
  bool HasFocus() const;
  // Visible (the visibility style), as a shortcut.
  bool Visible() const;
  void SetVisible(bool visible);
  // Displayed here and in every ancestor (no display: none on the way up).
  bool IsDisplayedInHierarchy() const;

  unsigned PseudoStates() const;
  void SetPseudoState(PseudoState state, bool on);

  // ---- panel -----------------------------------------------------------------
  // The panel this element is attached to, or null.
  Panel* GetPanel() const { return panel_; }
  bool IsAttachedToPanel() const { return panel_ != nullptr; }

  // ---- style -----------------------------------------------------------------
  // The inline style. Taking it for writing marks the element's style for
  // recalculation; InlineStyleValues reads without that.
  InlineStyle& Style();
  const InlineStyle& InlineStyleValues() const;
  // Style sheets attached to this element; they apply to it and its branch.
  const std::vector<std::shared_ptr<const StyleSheet>>& StyleSheets() const { return styleSheets_; }
  void AddStyleSheet(std::shared_ptr<const StyleSheet> sheet);
  bool RemoveStyleSheet(const StyleSheet* sheet);
  void ClearStyleSheets();
  // The cascaded style (resolved now when it is out of date).
  const ComputedStyle& GetComputedStyle() const;
  // Forces the style of this branch to be computed again.
  void MarkStyleDirty();
  bool IsStyleDirty() const { return styleDirty_; }

  // ---- layout readouts ---------------------------------------------------------
  // The layout rectangle relative to the parent (border box).
  const Rect& Layout() const { return layout_; }
  // The resolved width and height (the layout's; NaN before the first
  // layout). The other resolved values are those of GetComputedStyle().
  float ResolvedWidth() const { return layout_.width; }
  float ResolvedHeight() const { return layout_.height; }
  void SetLayout(const Rect& rect);
  // The rectangle in panel coordinates (layout and translate of every
  // ancestor; rotation and scale are not taken into account).
  Rect WorldBound() const;
  // The rectangle in the parent's coordinates, translate included.
  Rect LocalBound() const;
  // The content box in the element's own coordinates.
  Rect ContentRect() const;
  Vector2 WorldToLocal(Vector2 panelPoint) const;
  Vector2 LocalToWorld(Vector2 localPoint) const;
  Vector2 ChangeCoordinatesTo(const VisualElement& other, Vector2 localPoint) const;
  // Whether a point in local coordinates lies inside the element.
  virtual bool ContainsPoint(Vector2 localPoint) const;
  // Marks the layout of the panel for recalculation.
  void MarkLayoutDirty();
  // Asks the renderer to draw the element again.
  void MarkDirtyRepaint();

  // ---- events -------------------------------------------------------------------
  template <class TEvent>
  CallbackId RegisterCallback(std::function<void(TEvent&)> callback, TrickleDown phase = TrickleDown::NoTrickleDown) {
    return AddCallback(EventTypeOf<TEvent>(), phase == TrickleDown::TrickleDown, {},
                       [cb = std::move(callback)](EventBase& e) { cb(static_cast<TEvent&>(e)); });
  }
  // A member function as callback; UnregisterCallback with the same object
  // and method removes it again.
  template <class TEvent, class T>
  CallbackId RegisterCallback(T* target, void (T::*method)(TEvent&), TrickleDown phase = TrickleDown::NoTrickleDown) {
    return AddCallback(EventTypeOf<TEvent>(), phase == TrickleDown::TrickleDown,
                       engine::detail::MemberKey::Of(target, method),
                       [target, method](EventBase& e) { (target->*method)(static_cast<TEvent&>(e)); });
  }
  bool UnregisterCallback(CallbackId id);
  template <class TEvent, class T>
  bool UnregisterCallback(T* target, void (T::*method)(TEvent&), TrickleDown phase = TrickleDown::NoTrickleDown) {
    return RemoveCallback(EventTypeOf<TEvent>(), phase == TrickleDown::TrickleDown,
                          engine::detail::MemberKey::Of(target, method));
  }
  // Whether any callback for the event type is registered.
  template <class TEvent>
  bool HasCallback() const {
    return HasCallbackFor(EventTypeOf<TEvent>());
  }
  // Dispatches the event with this element as target, at once.
  void SendEvent(EventBase& event);

  // ---- pointer capture -------------------------------------------------------
  // Routes every event of the pointer to this element until released (needs
  // a panel).
  void CapturePointer(int pointerId);
  void ReleasePointer(int pointerId);
  bool HasPointerCapture(int pointerId) const;

  // ---- scheduler -----------------------------------------------------------------
  // Timed actions that run only while the element is attached to a panel.
  ElementScheduler& Schedule();

  // ---- used by the cascade, the layout pass and the panel --------------------
  const ComputedStyle& GetComputedStyleUnchecked() const { return computed_; }
  void ApplyComputedStyle(ComputedStyle style);
  void ClearStyleDirty() const { styleDirty_ = false; }

  // ---- hooks for widgets, the layout pass and the layout files --------------
  // Elements that size themselves from their content (texts, images).
  virtual bool HasMeasure() const { return false; }
  // The content size for the available content width / height (NaN: no limit).
  virtual Vector2 MeasureContent(float availableWidth, float availableHeight);
  // Called after the layout pass placed this element and its branch.
  virtual void OnLayoutApplied() {}
  // Reads one layout file attribute; false when the element does not know it.
  virtual bool SetAttribute(std::string_view name, std::string_view value);

 protected:
  // Widget behaviour, run for every event that passes the element: before
  // its trickle-down callbacks and after its bubble-up callbacks.
  virtual void HandleEventTrickleDown(EventBase& /*event*/) {}
  virtual void HandleEventBubbleUp(EventBase& /*event*/) {}
  // Run on the target after every callback, unless prevented.
  virtual void ExecuteDefaultAction(EventBase& /*event*/) {}
  // Called when the element joins or leaves a panel.
  virtual void OnAttached() {}
  virtual void OnDetached() {}

 private:
  friend class EventDispatcher;
  friend class Panel;
  friend class StyleResolver;

  struct CallbackEntry {
    std::uint64_t id;
    EventTypeId type;
    bool trickleDown;
    engine::detail::MemberKey key;
    std::shared_ptr<std::function<void(EventBase&)>> callback;
  };

  static bool MatchesQuery(const VisualElement& e, std::string_view name, std::string_view className);
  CallbackId AddCallback(EventTypeId type, bool trickleDown, engine::detail::MemberKey key,
                         std::function<void(EventBase&)> callback);
  bool RemoveCallback(EventTypeId type, bool trickleDown, const engine::detail::MemberKey& key);
  bool HasCallbackFor(EventTypeId type) const;
  // Callbacks for a type and phase, in registration order (a snapshot).
  std::vector<std::shared_ptr<std::function<void(EventBase&)>>> CallbacksFor(EventTypeId type, bool trickleDown) const;

  void AttachBranch(Panel* panel);
  void DetachBranch();
  void MarkBranchStyleDirty();
  void RequestPanelUpdate();

  std::string name_;
  std::string tooltip_;
  std::any userData_;
  std::vector<std::string> classes_;
  std::vector<std::shared_ptr<VisualElement>> children_;
  VisualElement* parent_ = nullptr;
  Panel* panel_ = nullptr;
  std::vector<std::shared_ptr<const StyleSheet>> styleSheets_;

  std::unique_ptr<InlineStyle> inlineStyle_;
  mutable ComputedStyle computed_;
  mutable bool styleDirty_ = true;
  Rect layout_;

  std::vector<CallbackEntry> callbacks_;
  std::unique_ptr<ElementScheduler> scheduler_;

  unsigned pseudo_ = PseudoNone;
  PickingMode pickingMode_ = PickingMode::Position;
  int tabIndex_ = 0;
  bool enabledSelf_ = true;
  bool focusable_ = false;
};

}  // namespace engine::ui
