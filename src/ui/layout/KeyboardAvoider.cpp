/*
 * Keeps the focused text field above the on-screen keyboard by lifting one element. Focus events
 * record which field is active, and a repeating check compares it with the keyboard's state, works
 * out the lift, applies it and reports changes in visibility. Attaching saves the element's inline
 * styles and detaching restores them, so the two must come in pairs; the destructor detaches as
 * well.
 */
#include "ui/layout/KeyboardAvoider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "ui/layout/OnScreenKeyboard.h"

namespace velmora {

using engine::ui::FocusInEvent;
using engine::ui::FocusOutEvent;

KeyboardAvoider::KeyboardAvoider(std::shared_ptr<engine::ui::VisualElement> root,
                                 std::shared_ptr<engine::ui::VisualElement> lifted, float extraOffset,
                                 float secondOffset, int moveMode,
                                 std::vector<std::shared_ptr<engine::ui::TextField>> fields)
    : root_(std::move(root)),
      lifted_(std::move(lifted)),
      extraOffset_(std::max(0.0f, extraOffset)),
      secondOffset_(std::max(0.0f, secondOffset)),
      moveMode_(moveMode),
      fields_(std::move(fields)) {}

KeyboardAvoider::~KeyboardAvoider() { DetachKeyboardAvoider(); }

void KeyboardAvoider::AttachKeyboardAvoider() {
  // A second attach must not get past this point: it would save the already lifted styles as the
  // originals and register the callbacks twice.
  if (attached_ || !root_ || !lifted_) return;
  attached_ = true;
  savedTranslate_ = lifted_->InlineStyleValues().translate;
  savedMargin_ = lifted_->InlineStyleValues().marginBottom;
  for (auto& field : fields_) {
    if (!field) continue;
    field->RegisterCallback<FocusInEvent>(this, &KeyboardAvoider::OnFocusIn, engine::ui::TrickleDown::TrickleDown);
    field->RegisterCallback<FocusOutEvent>(this, &KeyboardAvoider::OnFocusOut, engine::ui::TrickleDown::TrickleDown);
  }
  check_ = root_->Schedule().Execute([this] { Check(); })->Every(CheckIntervalMs);
}

void KeyboardAvoider::DetachKeyboardAvoider() {
  if (!attached_) return;
  // Cleared first, so that a Check arriving during the teardown does nothing.
  attached_ = false;
  for (auto& field : fields_) {
    if (!field) continue;
    field->UnregisterCallback<FocusInEvent>(this, &KeyboardAvoider::OnFocusIn, engine::ui::TrickleDown::TrickleDown);
    field->UnregisterCallback<FocusOutEvent>(this, &KeyboardAvoider::OnFocusOut, engine::ui::TrickleDown::TrickleDown);
  }
  // The scheduled lambda captures this and must not run once the avoider is gone.
  if (check_) check_->Pause();
  check_.reset();
  focused_ = nullptr;
  lift_ = 0.0f;
  lifted_->Style().translate = savedTranslate_;
  lifted_->Style().marginBottom = savedMargin_;
  // Listeners that were told the keyboard is shown get the matching false, last, when the styles
  // are already restored.
  if (keyboardShown_) {
    keyboardShown_ = false;
    shown_.Invoke(false);
  }
}

void KeyboardAvoider::OnFocusIn(FocusInEvent& event) {
  for (auto& field : fields_) {
    // The event's target can be an element inside the field, hence Contains instead of a
    // comparison.
    if (field && event.Target() && field->Contains(event.Target())) focused_ = field.get();
  }
  Check();
}

void KeyboardAvoider::OnFocusOut(FocusOutEvent& event) {
  // Only the recorded field clears the record, so if another field has already taken the focus,
  // its entry stays.
  if (focused_ && event.Target() && focused_->Contains(event.Target())) focused_ = nullptr;
  Check();
}

float KeyboardAvoider::BottomInRoot(const engine::ui::VisualElement& element) const {
  float bottom = element.LocalBound().height;
  // Adds up the offsets of the element and its ancestors below the root: a height of 40 at y 10,
  // in a parent at y 200, gives 250.
  for (const engine::ui::VisualElement* e = &element; e && e != root_.get(); e = e->Parent()) {
    bottom += e->LocalBound().y;
  }
  return bottom;
}

float KeyboardAvoider::KeyboardHeightPixels() const {
  float area = OnScreenKeyboard::AreaHeight();
  // A reported height wins; the share of the screen is used only when there is none and estimating
  // is switched on.
  if (area > 0.0f) return area;
  return estimate_ ? EstimatedKeyboardShare * static_cast<float>(engine::Screen::Height()) : 0.0f;
}

float KeyboardAvoider::WantedLift(float keyboardPixels) const {
  float rootHeight = root_->ResolvedHeight();
  int screenHeight = engine::Screen::Height();
  if (std::isnan(rootHeight) || rootHeight <= 0.0f || screenHeight <= 0 || keyboardPixels <= 0.0f) return 0.0f;
  // The keyboard's height in the document's units.
  float keyboard = keyboardPixels / static_cast<float>(screenHeight) * rootHeight;
  if (wholePanel_) return keyboard + extraOffset_ + secondOffset_;
  if (!focused_) return 0.0f;
  float fieldBottom = BottomInRoot(*focused_);
  if (std::isnan(fieldBottom)) return 0.0f;
  float keyboardTop = rootHeight - keyboard;
  // Adding the current lift back measures from the unlifted position, which keeps repeated checks
  // stable. With the keyboard's top at 500, offsets of 10 and a field bottom of 600, the lift is
  // 110; at the next check the bottom is 490, and 490 + 110 + 10 - 500 is 110 again.
  return std::max(0.0f, fieldBottom + lift_ + extraOffset_ + secondOffset_ - keyboardTop);
}

void KeyboardAvoider::Check() {
  if (!attached_) return;
  bool shown = focused_ != nullptr && OnScreenKeyboard::IsVisible();
  // Applied before the event below, so listeners already find the new lift in place.
  ApplyLift(shown ? WantedLift(KeyboardHeightPixels()) : 0.0f);
  if (shown != keyboardShown_) {
    keyboardShown_ = shown;
    shown_.Invoke(shown);
  }
}

void KeyboardAvoider::ApplyLift(float lift) {
  // The check repeats all the time, so an unchanged lift returns without writing styles.
  if (lift == lift_) return;
  lift_ = lift;
  if (moveMode_ == 1) {
    // y grows downwards, so a negative value moves the element up.
    lifted_->Style().translate = engine::ui::Translate{engine::ui::Length(0.0f), engine::ui::Length(-lift), 0.0f};
  } else {
    lifted_->Style().marginBottom = engine::ui::Length(lift);
  }
}

}  // namespace velmora
