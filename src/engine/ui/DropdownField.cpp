/*
 * Holds a string value chosen from a list and shows the list as a menu on demand. Storing a value
 * runs OnValueChanged, which derives index_ from the choices. OpenMenu builds a scrim with a
 * scrolling list and hangs it on the document rather than on the field, so the field must remove
 * it itself. Picking an item goes through ChooseFromMenu, which closes the menu and then sets the
 * index with notification.
 */
#include "engine/ui/DropdownField.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

DropdownField::DropdownField(std::vector<std::string> choices, int index) : choices_(std::move(choices)) {
  SetIndexWithoutNotify(index);
}

void DropdownField::SetChoices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  // An index that was read before the choices is applied once and used up. Otherwise the value
  // stays and its index is looked up again, becoming -1 when the new choices lack it.
  if (pendingIndex_ >= 0) {
    int pending = pendingIndex_;
    pendingIndex_ = -1;
    SetIndexWithoutNotify(pending);
  } else {
    OnValueChanged();
  }
  MarkDirtyRepaint();
}

void DropdownField::SetIndex(int index) {
  bool valid = index >= 0 && index < static_cast<int>(choices_.size());
  SetValue(valid ? choices_[static_cast<std::size_t>(index)] : std::string());
  // The lookup finds the first equal text, so with choices a, b, a an index of 2 would come out as
  // 0. SetValue also does nothing when the text is unchanged, so the index is stored here in
  // either case.
  index_ = valid ? index : -1;
}

void DropdownField::SetIndexWithoutNotify(int index) {
  bool valid = index >= 0 && index < static_cast<int>(choices_.size());
  SetValueWithoutNotify(valid ? choices_[static_cast<std::size_t>(index)] : std::string());
  if (valid) index_ = index;
}

void DropdownField::OnValueChanged() {
  auto it = std::find(choices_.begin(), choices_.end(), Value());
  index_ = it == choices_.end() ? -1 : static_cast<int>(it - choices_.begin());
}

void DropdownField::OpenMenu() {
  if (!EnabledInHierarchy() || choices_.empty()) return;
  menuOpen_ = true;
  BuildMenu();
  MarkDirtyRepaint();
}

void DropdownField::BuildMenu() {
  // The menu lies over the field's whole document (the element just below
  // the panel's own root), so the document's style sheets apply to it.
  VisualElement* document = this;
  while (document->Parent() && document->Parent()->Parent()) document = document->Parent();
  if (document == this) return;
  const Rect field = WorldBound();
  const Rect area = document->WorldBound();

  scrim_ = std::make_shared<VisualElement>("dropdown-scrim");
  scrim_->AddToClassList(kScrimClass);
  auto& cover = scrim_->Style();
  cover.position = Position::Absolute;
  cover.left = cover.top = cover.right = cover.bottom = Length(0.0f);
  // Clicks that bubble up from the list have another target and must not count as clicks beside
  // the menu.
  scrim_->RegisterCallback<ClickEvent>([this](ClickEvent& event) {
    if (event.Target() == scrim_.get()) CloseMenu();
  });

  auto list = std::make_shared<ScrollView>();
  list->SetName("dropdown-menu");
  list->AddToClassList(kMenuClass);
  const float rowHeight = std::max(field.height, 24.0f);
  const int shown = std::min(static_cast<int>(choices_.size()), kMaxVisibleItems);
  const float height = rowHeight * static_cast<float>(shown) + 2.0f;
  const float below = area.YMax() - field.YMax();
  // The menu opens downwards when it fits there or when there is at least as much room below as
  // above. In a document from 0 to 600, a field from 560 to 590 has 10 below and 560 above, so a
  // menu 152 high starts at 408.
  const float top = below >= height || below >= field.YMin() - area.YMin() ? field.YMax() - area.y
                                                                            : field.YMin() - area.y - height;
  auto& box = list->Style();
  box.position = Position::Absolute;
  box.left = Length(field.x - area.x);
  box.top = Length(std::max(0.0f, top));
  box.width = Length(field.width);
  box.height = Length(height);
  for (int i = 0; i < static_cast<int>(choices_.size()); ++i) {
    auto item = std::make_shared<Button>([this, i] { ChooseFromMenu(i); });
    item->SetName("dropdown-item-" + std::to_string(i));
    item->SetText(choices_[static_cast<std::size_t>(i)]);
    item->AddToClassList(kItemClass);
    // Button makes itself focusable; the items give that up so that they do not take the keyboard
    // focus from the field.
    item->SetFocusable(false);
    if (i == index_) item->AddToClassList(kChosenClass);
    item->Style().height = Length(rowHeight);
    // Without this, a long list would squeeze its rows to fit instead of scrolling.
    item->Style().flexShrink = 0.0f;
    list->Add(item);
  }
  menu_ = list;
  scrim_->Add(list);
  document->Add(scrim_);
  // Items were added in the order of the choices, so the child at index_ is the chosen one.
  if (index_ >= 0) list->ScrollTo(*list->ContentContainer()->Children()[static_cast<std::size_t>(index_)]);
}

void DropdownField::CloseMenu() {
  menuOpen_ = false;
  // The flag and scrim_ are cleared before the removal, so an event raised by it finds the menu
  // closed; the local pointer keeps the scrim alive until it is out of the tree.
  if (auto scrim = std::move(scrim_)) scrim->RemoveFromHierarchy();
  menu_.reset();
  MarkDirtyRepaint();
}

// The scrim lies outside the field's subtree and its callbacks hold a plain pointer to the field,
// so it must not stay behind when the field leaves.
void DropdownField::OnDetached() {
  if (menuOpen_) CloseMenu();
}

void DropdownField::ChooseFromMenu(int index) {
  // Closing first lets change callbacks see a closed menu. The range is checked because the
  // choices may have been replaced since the items were built.
  CloseMenu();
  if (index >= 0 && index < static_cast<int>(choices_.size())) SetIndex(index);
}

void DropdownField::HandleEventBubbleUp(EventBase& event) {
  auto id = event.TypeId();
  if (id == EventTypeOf<ClickEvent>()) {
    if (menuOpen_) CloseMenu();
    else OpenMenu();
  } else if (id == EventTypeOf<KeyDownEvent>() && event.Target() == this) {
    auto key = static_cast<KeyDownEvent&>(event).GetKeyCode();
    if (key == KeyCode::Escape && menuOpen_) {
      CloseMenu();
      // Escape is consumed just when it closed a menu; otherwise it goes on to the ancestors.
      event.StopPropagation();
    }
  } else if (id == EventTypeOf<BlurEvent>()) {
    // A press on the menu or its scrim decides by its own click; focus
    // moving to another element closes the menu.
    if (!menuOpen_) return;
    for (auto* e = static_cast<BlurEvent&>(event).RelatedTarget(); e; e = e->Parent()) {
      if (e == scrim_.get()) return;
    }
    // With no newly focused element the menu stays open.
    if (static_cast<BlurEvent&>(event).RelatedTarget()) CloseMenu();
  }
}

bool DropdownField::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "choices") {
    SetChoices(text::Split(value, ',', text::SplitTrim));
  } else if (name == "index") {
    // The choices may come after the index in a layout file.
    int index = attributes::IntOr(value, -1);
    // For index="1" followed by choices="a,b", 1 waits here and SetChoices then selects b. Text
    // that is no number gives -1, which leaves nothing pending.
    if (choices_.empty()) pendingIndex_ = index;
    else SetIndexWithoutNotify(index);
  } else if (name == "value") {
    // Attributes store without notification, so reading a layout sends no change events. A value
    // given before the choices gets its index when they arrive.
    SetValueWithoutNotify(std::string(value));
  } else {
    return BaseField::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui
