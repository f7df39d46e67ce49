/*
 * Runs a UI surface: it keeps the element tree sized to the screen, brings styles and layout up to
 * date, and routes pointer, wheel and key input to elements. Input is picked against the
 * rectangles left by the last layout pass, so Update has to run before picking reflects a change.
 * Focus, hover, presses and captures are held as weak pointers and checked against the element's
 * current panel on use, so they don't keep an element alive. Event handlers may change the tree,
 * which is why state is often stored before sending and elements are held by a shared pointer
 * meanwhile.
 */
#include "engine/ui/Panel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/ui/ApproximateTextMeasurer.h"
#include "engine/ui/FlexLayout.h"
#include "engine/ui/StyleResolver.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

namespace {

// Geometry handlers can dirty the layout again, so Update repeats, but at most this often; flags
// still set after that wait for the next Update.
constexpr int kMaxLayoutRounds = 5;
constexpr double kDoubleClickMs = 500.0;

// Guards picking against rectangles holding NaN or infinity, for which comparisons give no useful
// answer.
bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Topmost pickable element under `point` in the branch of `e`; `origin` is
// the world position of e's parent.
VisualElement* PickIn(VisualElement& e, Vector2 point, Vector2 origin, std::vector<VisualElement*>* all) {
  const ComputedStyle& style = e.GetComputedStyle();
  if (style.display == DisplayStyle::None) return nullptr;
  Rect local = e.LocalBound();
  if (!Finite(local)) return nullptr;
  Rect world(origin.x + local.x, origin.y + local.y, local.width, local.height);
  bool inside = e.ContainsPoint({point.x - world.x, point.y - world.y});
  // Only a clipping element cuts off its branch here; otherwise children are still tried when the
  // point is outside their parent, since they may overflow it.
  if (style.overflow == Overflow::Hidden && !world.Contains(point)) return nullptr;
  const auto& children = e.HierarchyChildren();
  // Later siblings lie on top, so children are searched last to first and before the element
  // itself. With `all` set the search doesn't stop at a hit, and the same order makes the list
  // topmost first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    VisualElement* hit = PickIn(**it, point, world.Position(), all);
    if (hit && !all) return hit;
  }
  if (inside && style.visibility == Visibility::Visible && e.GetPickingMode() == PickingMode::Position) {
    if (all) all->push_back(&e);
    return &e;
  }
  return nullptr;
}

// The named parameter is an lvalue, so callers can pass a temporary event to SendEvent.
template <class TEvent>
void Send(VisualElement& target, TEvent&& event) {
  target.SendEvent(event);
}

}  // namespace

Panel::Panel(std::shared_ptr<PanelSettings> settings)
    : settings_(settings ? std::move(settings) : std::make_shared<PanelSettings>()),
      root_(std::make_shared<VisualElement>()),
      measurer_(ApproximateTextMeasurer::Shared()) {
  root_->SetName("panel-root");
  root_->AddToClassList("velmora-panel-root");
  // With the root out of picking, a point over empty space picks null; the Process* operations
  // then still send to the root but answer false.
  root_->SetPickingMode(PickingMode::Ignore);
  root_->AttachBranch(this);
  RefreshSize();
}

Panel::~Panel() {
  // Set before detaching, so elements leaving the tree can already see IsShuttingDown.
  shuttingDown_ = true;
  root_->DetachBranch();
}

// ---- documents ---------------------------------------------------------------------

void Panel::AttachDocument(const std::shared_ptr<VisualElement>& documentRoot, float sortingOrder) {
  if (!documentRoot) return;
  // Taken out first, so a root that is attached again isn't counted in its own index below.
  documentRoot->RemoveFromHierarchy();
  int index = 0;
  for (const auto& child : root_->HierarchyChildren()) {
    auto it = documentOrder_.find(child.get());
    float order = it == documentOrder_.end() ? 0.0f : it->second;
    // Stops at the first greater order, which puts equals after those already there: adding 5 to
    // orders 0, 5, 5, 10 gives index 3.
    if (order > sortingOrder) break;
    ++index;
  }
  documentOrder_[documentRoot.get()] = sortingOrder;
  root_->HierarchyInsert(index, documentRoot);
}

void Panel::DetachDocument(const VisualElement* documentRoot) {
  if (!documentRoot) return;
  root_->HierarchyRemove(documentRoot);
  documentOrder_.erase(documentRoot);
}

std::vector<std::shared_ptr<VisualElement>> Panel::DocumentRoots() const { return root_->HierarchyChildren(); }

// ---- size ---------------------------------------------------------------------------

void Panel::RefreshSize() {
  Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  float scale = settings_->ScaleFactor(screen, Screen::Dpi());
  Vector2 size(screen.x / scale, screen.y / scale);
  // Layout is dirtied only on a real change, as this runs on every Update. A 1920x1080 screen at
  // scale 2 gives a panel of 960x540.
  if (size.x != size_.x || size.y != size_.y || scale != scale_) {
    size_ = size;
    scale_ = scale;
    layoutDirty_ = true;
  }
}

Vector2 Panel::WindowToPanel(Vector2 windowPixels) const { return {windowPixels.x / scale_, windowPixels.y / scale_}; }

Vector2 Panel::ScreenToPanel(Vector2 screenPixels) const {
  // Screen y rises from the bottom and panel y falls from the top, so y is flipped before scaling:
  // height 1080, y 1000, scale 2 gives 40.
  return {screenPixels.x / scale_, (static_cast<float>(Screen::Height()) - screenPixels.y) / scale_};
}

Vector2 Panel::PanelToScreen(Vector2 panelPoint) const {
  return {panelPoint.x * scale_, static_cast<float>(Screen::Height()) - panelPoint.y * scale_};
}

// ---- update -------------------------------------------------------------------------

void Panel::Update() {
  RefreshSize();
  if (settings_->ThemeStyleSheet() != appliedTheme_) {
    appliedTheme_ = settings_->ThemeStyleSheet();
    root_->MarkStyleDirty();
  }
  // Runs ahead of the loop, so what scheduled items change is styled and laid out in this same
  // update.
  scheduler_.Update();
  for (int round = 0; round < kMaxLayoutRounds; ++round) {
    if (styleDirty_) {
      // Cleared before the work, so a mark made during it survives and asks for another round. The
      // layout flag below follows the same rule.
      styleDirty_ = false;
      StyleResolver::ResolveBranch(*root_);
    }
    if (!layoutDirty_ || !automaticLayout_) break;
    layoutDirty_ = false;
    auto changes = FlexLayout::Layout(*root_, size_.x, size_.y);
    ++layoutPasses_;
    for (const auto& change : changes) {
      // A handler called for an earlier change may have moved this element out of the panel.
      if (change.element->GetPanel() != this) continue;
      if (!change.element->HasCallback<GeometryChangedEvent>()) continue;
      Send(*change.element, GeometryChangedEvent(change.oldRect, change.element->Layout()));
    }
    if (!layoutDirty_ && !styleDirty_) break;
  }
}

// ---- picking ---------------------------------------------------------------------------

VisualElement* Panel::Pick(Vector2 panelPoint) const { return PickIn(*root_, panelPoint, {0, 0}, nullptr); }

std::vector<VisualElement*> Panel::PickAll(Vector2 panelPoint) const {
  std::vector<VisualElement*> all;
  PickIn(*root_, panelPoint, {0, 0}, &all);
  return all;
}

// ---- focus ---------------------------------------------------------------------------------

VisualElement* Panel::FocusedElement() const {
  auto focused = focused_.lock();
  return focused && focused->GetPanel() == this ? focused.get() : nullptr;
}

void Panel::SetFocusedElement(VisualElement* element) {
  if (element && element->GetPanel() != this) return;
  std::shared_ptr<VisualElement> old = focused_.lock();
  // A former holder that has left the panel gets no focus-out or blur.
  if (old && old->GetPanel() != this) old.reset();
  if (old.get() == element) return;
  std::shared_ptr<VisualElement> next = element ? element->shared_from_this() : nullptr;
  // Focus-out goes out while the old element still holds the focus, blur once nobody does. In the
  // same way focus-in precedes the switch to the new element and focus follows it.
  if (old) {
    Send(*old, FocusOutEvent(next.get()));
    focused_.reset();
    old->SetPseudoState(PseudoFocus, false);
    Send(*old, BlurEvent(next.get()));
  }
  // Checked again because the handlers above may have taken the new element out of the panel.
  if (next && next->GetPanel() == this) {
    Send(*next, FocusInEvent(old.get()));
    focused_ = next;
    next->SetPseudoState(PseudoFocus, true);
    Send(*next, FocusEvent(old.get()));
  }
}

bool Panel::FocusNext(bool backwards) { return FocusNextIn(*root_, backwards, {}); }

bool Panel::FocusNextIn(VisualElement& scope, bool backwards,
                        const std::function<bool(const VisualElement&)>& accept) {
  if (scope.GetPanel() != this) return false;
  std::vector<VisualElement*> order;
  scope.VisitBranch([&](VisualElement& e) {
    // A negative tab index keeps an element out of this cycle, though a press can still focus it.
    // The index only filters; the order is that of the visit.
    if (e.CanGrabFocus() && e.TabIndex() >= 0 && (!accept || accept(e))) order.push_back(&e);
    return true;
  });
  if (order.empty()) return false;
  VisualElement* current = FocusedElement();
  auto it = std::find(order.begin(), order.end(), current);
  std::size_t index;
  if (it == order.end()) {
    index = backwards ? order.size() - 1 : 0;
  } else {
    auto position = static_cast<std::size_t>(it - order.begin());
    // Adding the size before subtracting keeps the unsigned value from wrapping: among 3 elements,
    // backwards from 0 gives (0 + 3 - 1) % 3 = 2, and forwards from 2 gives 0.
    index = backwards ? (position + order.size() - 1) % order.size() : (position + 1) % order.size();
  }
  SetFocusedElement(order[index]);
  return true;
}

void Panel::SwitchFocusOnPress(VisualElement* target) {
  // The nearest focusable ancestor takes the focus, so pressing a text inside a focusable element
  // focuses that element. When none is found the focus is cleared.
  for (VisualElement* e = target; e; e = e->Parent()) {
    if (e->CanGrabFocus()) {
      SetFocusedElement(e);
      return;
    }
  }
  SetFocusedElement(nullptr);
}

// ---- capture ---------------------------------------------------------------------------------

VisualElement* Panel::CapturingElement(int pointerId) const {
  auto it = captures_.find(pointerId);
  if (it == captures_.end()) return nullptr;
  auto element = it->second.lock();
  return element && element->GetPanel() == this ? element.get() : nullptr;
}

void Panel::CapturePointer(int pointerId, VisualElement& element) {
  if (element.GetPanel() != this) return;
  VisualElement* old = CapturingElement(pointerId);
  if (old == &element) return;
  auto keep = element.shared_from_this();
  // Stored before the events go out, so handlers that ask for the capturing element already see
  // the new holder.
  captures_[pointerId] = keep;
  if (old) Send(*old, PointerCaptureOutEvent(pointerId, &element));
  Send(element, PointerCaptureEvent(pointerId, old));
}

void Panel::ReleasePointer(int pointerId, const VisualElement* element) {
  VisualElement* holder = CapturingElement(pointerId);
  if (!holder || (element && holder != element)) return;
  auto keep = holder->shared_from_this();
  // Erased first, so during the capture-out event the pointer already counts as free.
  captures_.erase(pointerId);
  Send(*holder, PointerCaptureOutEvent(pointerId, nullptr));
}

// Clears the references silently: no blur or capture-out event is sent from here.
void Panel::ForgetElement(const VisualElement& element) {
  if (focused_.lock().get() == &element) focused_.reset();
  std::erase_if(captures_, [&](const auto& entry) { return entry.second.lock().get() == &element; });
  std::erase_if(pressed_, [&](const auto& entry) { return entry.second.lock().get() == &element; });
  if (hovered_.lock().get() == &element) hovered_.reset();
}

// ---- input -------------------------------------------------------------------------------------

VisualElement* Panel::PickTarget(const PointerData& pointer) const {
  if (VisualElement* captured = CapturingElement(pointer.pointerId)) return captured;
  return Pick(pointer.position);
}

VisualElement* Panel::HoveredElement() const {
  auto hovered = hovered_.lock();
  return hovered && hovered->GetPanel() == this ? hovered.get() : nullptr;
}

void Panel::UpdateHover(VisualElement* element) {
  VisualElement* old = HoveredElement();
  if (old == element) return;
  std::set<VisualElement*> oldChain, newChain;
  for (VisualElement* e = old; e; e = e->Parent()) oldChain.insert(e);
  for (VisualElement* e = element; e; e = e->Parent()) newChain.insert(e);
  // Only the difference between the two ancestor chains changes. Moving between two siblings
  // leaves their common parents hovered, without switching them off and on.
  for (VisualElement* e : oldChain) {
    if (!newChain.count(e)) e->SetPseudoState(PseudoHover, false);
  }
  for (VisualElement* e : newChain) {
    if (!oldChain.count(e)) e->SetPseudoState(PseudoHover, true);
  }
  hovered_ = element ? element->weak_from_this() : std::weak_ptr<VisualElement>();
}

bool Panel::ProcessPointerDown(const PointerData& pointer) {
  VisualElement* picked = Pick(pointer.position);
  VisualElement* target = CapturingElement(pointer.pointerId);
  if (!pointer.isTouch) UpdateHover(picked);
  // A captured press goes to the holder and leaves the focus alone; only an uncaptured one may
  // move it.
  if (!target) {
    target = picked;
    SwitchFocusOnPress(picked);
  }
  // Records the picked element, not the capture holder, because the click test on pointer-up
  // compares with a fresh pick.
  if (picked) pressed_[pointer.pointerId] = picked->weak_from_this();
  else pressed_.erase(pointer.pointerId);
  VisualElement& receiver = target ? *target : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, PointerDownEvent(pointer));
  return target != nullptr;
}

bool Panel::ProcessPointerMove(const PointerData& pointer) {
  VisualElement* picked = Pick(pointer.position);
  if (!pointer.isTouch) UpdateHover(picked);
  VisualElement* target = CapturingElement(pointer.pointerId);
  if (!target) target = picked;
  VisualElement& receiver = target ? *target : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, PointerMoveEvent(pointer));
  return target != nullptr;
}

bool Panel::ProcessPointerUp(const PointerData& pointer) {
  VisualElement* target = PickTarget(pointer);
  VisualElement& receiver = target ? *target : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, PointerUpEvent(pointer));
  // A click when the pointer went down and up on the same element.
  VisualElement* picked = Pick(pointer.position);
  auto pressedIt = pressed_.find(pointer.pointerId);
  std::shared_ptr<VisualElement> pressed = pressedIt == pressed_.end() ? nullptr : pressedIt->second.lock();
  pressed_.erase(pointer.pointerId);
  if (picked && pressed.get() == picked && picked->GetPanel() == this) {
    auto clicked = picked->shared_from_this();
    PointerData data = pointer;
    // A positive count from the caller is kept; otherwise clicks are counted here for each
    // pointer.
    if (data.clickCount <= 0) {
      LastClick& last = lastClicks_[pointer.pointerId];
      double now = PanelScheduler::NowMs();
      // The gap is measured from the previous click, not the first: clicks on one element at 0,
      // 300 and 700 ms count 1, 2, 3, and one at 1300 ms starts again at 1.
      last.count = (last.element.lock() == clicked && now - last.timeMs <= kDoubleClickMs) ? last.count + 1 : 1;
      last.element = clicked;
      last.timeMs = now;
      data.clickCount = last.count;
    }
    Send(*clicked, ClickEvent(data));
  }
  return target != nullptr;
}

bool Panel::ProcessPointerCancel(const PointerData& pointer) {
  VisualElement* target = PickTarget(pointer);
  // Forgetting the press means a later pointer-up can't complete a click.
  pressed_.erase(pointer.pointerId);
  VisualElement& receiver = target ? *target : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, PointerCancelEvent(pointer));
  return target != nullptr;
}

bool Panel::ProcessWheel(Vector2 panelPoint, Vector2 delta, unsigned modifiers) {
  // The wheel goes to what lies under the point, even while a pointer is captured.
  VisualElement* target = Pick(panelPoint);
  VisualElement& receiver = target ? *target : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, WheelEvent(delta, panelPoint, modifiers));
  return target != nullptr;
}

bool Panel::ProcessKeyDown(KeyCode key, char32_t character, unsigned modifiers) {
  VisualElement* focused = FocusedElement();
  VisualElement& receiver = focused ? *focused : *root_;
  auto keep = receiver.shared_from_this();
  KeyDownEvent event(key, character, modifiers);
  receiver.SendEvent(event);
  // Tab moves the focus only after the handlers have run, and either preventing the default or
  // stopping propagation keeps it in place.
  if (key == KeyCode::Tab && !event.IsDefaultPrevented() && !event.IsPropagationStopped()) {
    FocusNext((modifiers & ModifierShift) != 0);
  }
  return focused != nullptr;
}

bool Panel::ProcessKeyUp(KeyCode key, char32_t character, unsigned modifiers) {
  VisualElement* focused = FocusedElement();
  VisualElement& receiver = focused ? *focused : *root_;
  auto keep = receiver.shared_from_this();
  Send(receiver, KeyUpEvent(key, character, modifiers));
  return focused != nullptr;
}

bool Panel::ProcessTextInput(std::string_view utf8) {
  bool handled = false;
  // The call stands left of ||, so every code point is sent even once one was handled.
  // KeyCode::None keeps a typed tab character from moving the focus.
  for (auto cp : text::CodePoints(utf8)) handled = ProcessKeyDown(KeyCode::None, cp.value) || handled;
  return handled;
}

void Panel::SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : ApproximateTextMeasurer::Shared();
  root_->VisitBranch([](VisualElement& e) {
    // Elements that size themselves may come out different under the new measurer, so each is
    // marked as well as the panel.
    if (e.HasMeasure()) e.MarkLayoutDirty();
    return true;
  });
  layoutDirty_ = true;
}

}  // namespace engine::ui
