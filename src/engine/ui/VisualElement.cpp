#include "engine/ui/VisualElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleResolver.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/Uss.h"

namespace engine::ui {

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
std::uint64_t NextCallbackId() {
  static std::uint64_t next = 1;
  return next++;
}
const InlineStyle& EmptyInlineStyle() {
  static const InlineStyle empty;
  return empty;
}
}  // namespace

VisualElement::VisualElement() : layout_(kNaN, kNaN, kNaN, kNaN) {}

VisualElement::VisualElement(std::string name) : VisualElement() { name_ = std::move(name); }

VisualElement::~VisualElement() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

// ---- identity and classes -----------------------------------------------------

void VisualElement::SetName(std::string name) {
  if (name_ == name) return;
  name_ = std::move(name);
  MarkStyleDirty();
}

void VisualElement::AddToClassList(std::string_view className) {
  if (className.empty() || ClassListContains(className)) return;
  classes_.emplace_back(className);
  MarkStyleDirty();
}

void VisualElement::RemoveFromClassList(std::string_view className) {
  auto it = std::find(classes_.begin(), classes_.end(), className);
  if (it == classes_.end()) return;
  classes_.erase(it);
  MarkStyleDirty();
}

void VisualElement::ToggleInClassList(std::string_view className) {
  EnableInClassList(className, !ClassListContains(className));
}

void VisualElement::EnableInClassList(std::string_view className, bool enable) {
  if (enable) AddToClassList(className);
  else RemoveFromClassList(className);
}

bool VisualElement::ClassListContains(std::string_view className) const {
  return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

void VisualElement::ClearClassList() {
  if (classes_.empty()) return;
  classes_.clear();
  MarkStyleDirty();
}

// ---- hierarchy ------------------------------------------------------------------

void VisualElement::Add(std::shared_ptr<VisualElement> child) {
  VisualElement* container = ContentContainer();
  container->HierarchyInsert(container->HierarchyChildCount(), std::move(child));
}

void VisualElement::Insert(int index, std::shared_ptr<VisualElement> child) {
  ContentContainer()->HierarchyInsert(index, std::move(child));
}

bool VisualElement::Remove(const VisualElement* child) { return ContentContainer()->HierarchyRemove(child); }

void VisualElement::RemoveAt(int index) {
  VisualElement* container = ContentContainer();
  if (index < 0 || index >= container->HierarchyChildCount()) throw std::out_of_range("RemoveAt: index out of range");
  container->HierarchyRemove(container->children_[static_cast<std::size_t>(index)].get());
}

void VisualElement::Clear() { ContentContainer()->HierarchyClear(); }

int VisualElement::IndexOf(const VisualElement* child) const { return ContentContainer()->HierarchyIndexOf(child); }

int VisualElement::ChildCount() const { return ContentContainer()->HierarchyChildCount(); }

std::shared_ptr<VisualElement> VisualElement::ElementAt(int index) const {
  const VisualElement* container = ContentContainer();
  if (index < 0 || index >= container->HierarchyChildCount()) return nullptr;
  return container->children_[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<VisualElement>> VisualElement::Children() const { return ContentContainer()->children_; }

std::shared_ptr<VisualElement> VisualElement::ParentShared() const {
  return parent_ ? parent_->shared_from_this() : nullptr;
}

void VisualElement::HierarchyAdd(std::shared_ptr<VisualElement> child) {
  HierarchyInsert(HierarchyChildCount(), std::move(child));
}

void VisualElement::HierarchyInsert(int index, std::shared_ptr<VisualElement> child) {
  if (!child) throw std::invalid_argument("A null element cannot be added.");
  if (child->Contains(this)) throw std::invalid_argument("An element cannot be added to itself or its descendants.");
  if (child->parent_ == this) {
    // A move within the same parent.
    int current = HierarchyIndexOf(child.get());
    index = std::clamp(index, 0, HierarchyChildCount());
    if (index > current) --index;
    children_.erase(children_.begin() + current);
    children_.insert(children_.begin() + index, child);
    child->MarkBranchStyleDirty();
    RequestPanelUpdate();
    MarkLayoutDirty();
    return;
  }
  if (child->parent_) child->parent_->HierarchyRemove(child.get());
  index = std::clamp(index, 0, HierarchyChildCount());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  child->MarkBranchStyleDirty();
  MarkLayoutDirty();
  if (panel_ && child->panel_ != panel_) child->AttachBranch(panel_);
}

bool VisualElement::HierarchyRemove(const VisualElement* child) {
  // Searched from the end, where Clear takes its children from: clearing
  // many children stays linear.
  auto last = std::find_if(children_.rbegin(), children_.rend(), [child](const auto& c) { return c.get() == child; });
  if (last == children_.rend()) return false;
  auto keep = *last;
  if (keep->panel_) keep->DetachBranch();
  // The detach events may have moved the child already.
  auto it = std::find(children_.rbegin(), children_.rend(), keep);
  if (it != children_.rend()) children_.erase(std::next(it).base());
  if (keep->parent_ == this) keep->parent_ = nullptr;
  keep->MarkBranchStyleDirty();
  MarkLayoutDirty();
  return true;
}

void VisualElement::HierarchyClear() {
  while (!children_.empty()) HierarchyRemove(children_.back().get());
}

int VisualElement::HierarchyIndexOf(const VisualElement* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void VisualElement::RemoveFromHierarchy() {
  if (parent_) parent_->HierarchyRemove(this);
}

void VisualElement::BringToFront() {
  if (!parent_ || parent_->children_.back().get() == this) return;
  parent_->HierarchyInsert(parent_->HierarchyChildCount(), shared_from_this());
}

void VisualElement::SendToBack() {
  if (!parent_ || parent_->children_.front().get() == this) return;
  parent_->HierarchyInsert(0, shared_from_this());
}

bool VisualElement::Contains(const VisualElement* element) const {
  for (const VisualElement* e = element; e; e = e->parent_) {
    if (e == this) return true;
  }
  return false;
}

VisualElement* VisualElement::Root() {
  VisualElement* e = this;
  while (e->parent_) e = e->parent_;
  return e;
}

bool VisualElement::VisitBranch(const std::function<bool(VisualElement&)>& visit) {
  if (!visit(*this)) return false;
  // A copy: a visitor may change the children.
  auto children = children_;
  for (const auto& child : children) {
    if (!child->VisitBranch(visit)) return false;
  }
  return true;
}

bool VisualElement::MatchesQuery(const VisualElement& e, std::string_view name, std::string_view className) {
  if (!name.empty() && e.name_ != name) return false;
  if (!className.empty() && !e.ClassListContains(className)) return false;
  return true;
}

// ---- state --------------------------------------------------------------------------

bool VisualElement::EnabledInHierarchy() const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    if (!e->enabledSelf_) return false;
  }
  return true;
}

void VisualElement::SetEnabled(bool enabled) {
  if (enabledSelf_ == enabled) return;
  enabledSelf_ = enabled;
  MarkStyleDirty();
  MarkDirtyRepaint();
  if (!enabled && panel_) {
    // A disabled element gives its focus up.
    if (VisualElement* focused = panel_->FocusedElement(); focused && Contains(focused)) panel_->SetFocusedElement(nullptr);
  }
}

bool VisualElement::CanGrabFocus() const {
  return focusable_ && panel_ && EnabledInHierarchy() && IsDisplayedInHierarchy();
}

void VisualElement::Focus() {
  if (CanGrabFocus()) panel_->SetFocusedElement(this);
}

void VisualElement::Blur() {
  if (HasFocus()) panel_->SetFocusedElement(nullptr);
}

bool VisualElement::HasFocus() const { return panel_ && panel_->FocusedElement() == this; }

bool VisualElement::Visible() const { return GetComputedStyle().visibility == Visibility::Visible; }

void VisualElement::SetVisible(bool visible) {
  Style().visibility = visible ? Visibility::Visible : Visibility::Hidden;
}

bool VisualElement::IsDisplayedInHierarchy() const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    if (e->GetComputedStyle().display == DisplayStyle::None) return false;
  }
  return true;
}

unsigned VisualElement::PseudoStates() const {
  return pseudo_ | (EnabledInHierarchy() ? 0u : static_cast<unsigned>(PseudoDisabled));
}

void VisualElement::SetPseudoState(PseudoState state, bool on) {
  unsigned next = on ? (pseudo_ | state) : (pseudo_ & ~static_cast<unsigned>(state));
  if (next == pseudo_) return;
  pseudo_ = next;
  MarkStyleDirty();
}

// ---- panel ------------------------------------------------------------------------------

void VisualElement::AttachBranch(Panel* panel) {
  // Set the panel on the whole branch first, then tell every element.
  std::vector<std::shared_ptr<VisualElement>> branch;
  VisitBranch([&](VisualElement& e) {
    e.panel_ = panel;
    e.styleDirty_ = true;
    branch.push_back(e.shared_from_this());
    return true;
  });
  panel->MarkStyleDirty();
  panel->MarkLayoutDirty();
  for (const auto& e : branch) {
    if (e->panel_ != panel) continue;
    if (e->scheduler_) e->scheduler_->OnAttached(panel->Scheduler());
    e->OnAttached();
    if (e->HasCallback<AttachToPanelEvent>()) {
      AttachToPanelEvent event(nullptr, panel);
      e->SendEvent(event);
    }
  }
}

void VisualElement::DetachBranch() {
  Panel* panel = panel_;
  if (!panel) return;
  std::vector<std::shared_ptr<VisualElement>> branch;
  VisitBranch([&](VisualElement& e) {
    branch.push_back(e.shared_from_this());
    return true;
  });
  if (!panel->IsShuttingDown()) {
    for (const auto& e : branch) {
      if (e->panel_ != panel) continue;
      if (e->HasCallback<DetachFromPanelEvent>()) {
        DetachFromPanelEvent event(panel, nullptr);
        e->SendEvent(event);
      }
    }
  }
  for (const auto& e : branch) {
    if (e->panel_ != panel) continue;
    panel->ForgetElement(*e);
    if (e->scheduler_) e->scheduler_->OnDetached();
    e->panel_ = nullptr;
    e->OnDetached();
  }
  panel->MarkLayoutDirty();
}

// ---- style ------------------------------------------------------------------------------

InlineStyle& VisualElement::Style() {
  if (!inlineStyle_) inlineStyle_ = std::make_unique<InlineStyle>();
  MarkStyleDirty();
  return *inlineStyle_;
}

const InlineStyle& VisualElement::InlineStyleValues() const {
  return inlineStyle_ ? *inlineStyle_ : EmptyInlineStyle();
}

void VisualElement::AddStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
  if (!sheet) return;
  if (std::find(styleSheets_.begin(), styleSheets_.end(), sheet) != styleSheets_.end()) return;
  styleSheets_.push_back(std::move(sheet));
  MarkStyleDirty();
}

bool VisualElement::RemoveStyleSheet(const StyleSheet* sheet) {
  auto it = std::find_if(styleSheets_.begin(), styleSheets_.end(), [sheet](const auto& s) { return s.get() == sheet; });
  if (it == styleSheets_.end()) return false;
  styleSheets_.erase(it);
  MarkStyleDirty();
  return true;
}

void VisualElement::ClearStyleSheets() {
  if (styleSheets_.empty()) return;
  styleSheets_.clear();
  MarkStyleDirty();
}

const ComputedStyle& VisualElement::GetComputedStyle() const {
  if (styleDirty_) StyleResolver::Resolve(*this);
  return computed_;
}

void VisualElement::MarkStyleDirty() {
  MarkBranchStyleDirty();
  RequestPanelUpdate();
}

void VisualElement::MarkBranchStyleDirty() {
  // A clean element has clean ancestors, so a dirty one has a dirty branch:
  // the walk stops there.
  if (styleDirty_) return;
  styleDirty_ = true;
  for (const auto& child : children_) child->MarkBranchStyleDirty();
}

void VisualElement::RequestPanelUpdate() {
  if (panel_) panel_->MarkStyleDirty();
}

void VisualElement::ApplyComputedStyle(ComputedStyle style) {
  bool layoutChanged = !computed_.LayoutEquals(style);
  computed_ = std::move(style);
  if (layoutChanged) MarkLayoutDirty();
  MarkDirtyRepaint();
}

// ---- layout readouts -------------------------------------------------------------------------

void VisualElement::SetLayout(const Rect& rect) {
  layout_ = rect;
  MarkDirtyRepaint();
}

namespace {
Vector2 TranslateOf(const VisualElement& e) {
  const Translate& t = e.GetComputedStyle().translate;
  float x = t.x.IsPercent() ? t.x.value * e.Layout().width / 100.0f : t.x.value;
  float y = t.y.IsPercent() ? t.y.value * e.Layout().height / 100.0f : t.y.value;
  return {x, y};
}
}  // namespace

Rect VisualElement::LocalBound() const {
  Vector2 t = TranslateOf(*this);
  return Rect(layout_.x + t.x, layout_.y + t.y, layout_.width, layout_.height);
}

Rect VisualElement::WorldBound() const {
  Rect local = LocalBound();
  if (!parent_) return local;
  Rect parentBound = parent_->WorldBound();
  return Rect(parentBound.x + local.x, parentBound.y + local.y, local.width, local.height);
}

Rect VisualElement::ContentRect() const {
  const ComputedStyle& s = GetComputedStyle();
  float ownerW = parent_ ? parent_->Layout().width : layout_.width;
  auto edge = [&](const Length& l) {
    float v = l.IsValue() ? l.Resolve(ownerW) : 0.0f;
    return std::isnan(v) ? 0.0f : v;
  };
  float left = s.borderLeftWidth + edge(s.paddingLeft);
  float top = s.borderTopWidth + edge(s.paddingTop);
  float right = s.borderRightWidth + edge(s.paddingRight);
  float bottom = s.borderBottomWidth + edge(s.paddingBottom);
  return Rect(left, top, std::max(0.0f, layout_.width - left - right), std::max(0.0f, layout_.height - top - bottom));
}

Vector2 VisualElement::WorldToLocal(Vector2 panelPoint) const {
  Rect world = WorldBound();
  return {panelPoint.x - world.x, panelPoint.y - world.y};
}

Vector2 VisualElement::LocalToWorld(Vector2 localPoint) const {
  Rect world = WorldBound();
  return {localPoint.x + world.x, localPoint.y + world.y};
}

Vector2 VisualElement::ChangeCoordinatesTo(const VisualElement& other, Vector2 localPoint) const {
  return other.WorldToLocal(LocalToWorld(localPoint));
}

bool VisualElement::ContainsPoint(Vector2 localPoint) const {
  return localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < layout_.width && localPoint.y < layout_.height;
}

void VisualElement::MarkLayoutDirty() {
  if (panel_) panel_->MarkLayoutDirty();
}

void VisualElement::MarkDirtyRepaint() {
  if (panel_) panel_->MarkRepaint();
}

Vector2 VisualElement::MeasureContent(float /*availableWidth*/, float /*availableHeight*/) { return {0, 0}; }

bool VisualElement::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "name") {
    SetName(std::string(value));
  } else if (name == "class") {
    for (const auto& c : text::Split(value, ' ', text::SplitTrim | text::SplitRemoveEmpty)) AddToClassList(c);
  } else if (name == "style") {
    std::vector<std::string> problems;
    for (const auto& declaration : uss::ParseDeclarations(value, &problems)) {
      for (const auto& a : declaration.assignments) uss::Apply(Style(), a);
    }
  } else if (name == "tooltip") {
    SetTooltip(std::string(value));
  } else if (name == "picking-mode") {
    SetPickingMode(text::EqualsIgnoreCase(text::TrimView(value), "ignore") ? PickingMode::Ignore
                                                                            : PickingMode::Position);
  } else if (name == "focusable") {
    SetFocusable(attributes::IsTrue(value));
  } else if (name == "tabindex" || name == "tab-index") {
    SetTabIndex(attributes::IntOr(value, 0));
  } else if (name == "enabled") {
    SetEnabled(attributes::IsTrue(value));
  } else if (name == "visible") {
    SetVisible(attributes::IsTrue(value));
  } else {
    return false;
  }
  return true;
}

// ---- events -------------------------------------------------------------------------------

CallbackId VisualElement::AddCallback(EventTypeId type, bool trickleDown, engine::detail::MemberKey key,
                                      std::function<void(EventBase&)> callback) {
  CallbackId id{NextCallbackId()};
  callbacks_.push_back(
      {id.id, type, trickleDown, key, std::make_shared<std::function<void(EventBase&)>>(std::move(callback))});
  return id;
}

bool VisualElement::UnregisterCallback(CallbackId id) {
  auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.id == id.id; });
  if (it == callbacks_.end()) return false;
  callbacks_.erase(it);
  return true;
}

bool VisualElement::RemoveCallback(EventTypeId type, bool trickleDown, const engine::detail::MemberKey& key) {
  for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
    if (it->type == type && it->trickleDown == trickleDown && it->key == key) {
      callbacks_.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

bool VisualElement::HasCallbackFor(EventTypeId type) const {
  return std::any_of(callbacks_.begin(), callbacks_.end(), [type](const auto& c) { return c.type == type; });
}

std::vector<std::shared_ptr<std::function<void(EventBase&)>>> VisualElement::CallbacksFor(EventTypeId type,
                                                                                        bool trickleDown) const {
  std::vector<std::shared_ptr<std::function<void(EventBase&)>>> found;
  for (const auto& c : callbacks_) {
    if (c.type == type && c.trickleDown == trickleDown) found.push_back(c.callback);
  }
  return found;
}

void VisualElement::SendEvent(EventBase& event) { EventDispatcher::Dispatch(event, *this); }

// ---- pointer capture ------------------------------------------------------------------------

void VisualElement::CapturePointer(int pointerId) {
  if (panel_) panel_->CapturePointer(pointerId, *this);
}

void VisualElement::ReleasePointer(int pointerId) {
  if (panel_) panel_->ReleasePointer(pointerId, this);
}

bool VisualElement::HasPointerCapture(int pointerId) const {
  return panel_ && panel_->CapturingElement(pointerId) == this;
}

// ---- scheduler ------------------------------------------------------------------------------

ElementScheduler& VisualElement::Schedule() {
  if (!scheduler_) scheduler_ = std::make_unique<ElementScheduler>(*this);
  return *scheduler_;
}

}  // namespace engine::ui
