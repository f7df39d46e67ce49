// The UI event types. Pointer, click, wheel, key, focus-in/out, change and
// link events trickle down and bubble up; focus, blur, capture, geometry and
// attach/detach events reach their target only.
#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventBase.h"
#include "engine/ui/KeyCode.h"

namespace engine::ui {

class Panel;

// What a pointer event carries. Positions are in panel coordinates.
struct PointerData {
  int pointerId = 0;  // 0 is the mouse; touches count from 1
  Vector2 position;
  Vector2 deltaPosition;
  int button = 0;               // the button that changed: 0 left, 1 right, 2 middle; -1 none (moves)
  unsigned pressedButtons = 0;  // bit set of the buttons held
  unsigned modifiers = ModifierNone;
  int clickCount = 0;
  bool isPrimary = true;
  bool isTouch = false;
};

// Shared part of the pointer events.
template <class TEvent>
class PointerEventBase : public EventBaseT<TEvent> {
 public:
  explicit PointerEventBase(PointerData data = {}) : EventBaseT<TEvent>(true, true, true), data_(data) {}

  int PointerId() const { return data_.pointerId; }
  Vector2 Position() const { return data_.position; }
  // The position relative to the current target's layout rectangle.
  Vector2 LocalPosition() const;
  Vector2 DeltaPosition() const { return data_.deltaPosition; }
  int Button() const { return data_.button; }
  unsigned PressedButtons() const { return data_.pressedButtons; }
  unsigned Modifiers() const { return data_.modifiers; }
  bool ShiftKey() const { return (data_.modifiers & ModifierShift) != 0; }
  bool CtrlKey() const { return (data_.modifiers & ModifierControl) != 0; }
  int ClickCount() const { return data_.clickCount; }
  bool IsPrimary() const { return data_.isPrimary; }
  bool IsTouch() const { return data_.isTouch; }
  const PointerData& Data() const { return data_; }
  const PointerData* Pointer() const override { return &data_; }

 private:
  PointerData data_;
};

class PointerDownEvent final : public PointerEventBase<PointerDownEvent> {
 public:
  using PointerEventBase::PointerEventBase;
};
class PointerMoveEvent final : public PointerEventBase<PointerMoveEvent> {
 public:
  using PointerEventBase::PointerEventBase;
};
class PointerUpEvent final : public PointerEventBase<PointerUpEvent> {
 public:
  using PointerEventBase::PointerEventBase;
};
class PointerCancelEvent final : public PointerEventBase<PointerCancelEvent> {
 public:
  using PointerEventBase::PointerEventBase;
};
// A press and a release of the same pointer on the same element.
class ClickEvent final : public PointerEventBase<ClickEvent> {
 public:
  using PointerEventBase::PointerEventBase;
};

// A mouse wheel turn; positive y scrolls the content up (the view down).
class WheelEvent final : public EventBaseT<WheelEvent> {
 public:
  WheelEvent(Vector2 delta = {}, Vector2 position = {}, unsigned modifiers = ModifierNone)
      : EventBaseT(true, true, true), delta_(delta), position_(position), modifiers_(modifiers) {}
  Vector2 Delta() const { return delta_; }
  Vector2 Position() const { return position_; }
  unsigned Modifiers() const { return modifiers_; }

 private:
  Vector2 delta_;
  Vector2 position_;
  unsigned modifiers_;
};

// Sent to an element that took (PointerCaptureEvent) or lost
// (PointerCaptureOutEvent) the capture of a pointer.
template <class TEvent>
class PointerCaptureEventBase : public EventBaseT<TEvent> {
 public:
  PointerCaptureEventBase(int pointerId, VisualElement* related)
      : EventBaseT<TEvent>(false, false), pointerId_(pointerId), related_(related) {}
  int PointerId() const { return pointerId_; }
  // The element that loses or takes the capture at the same time, if any.
  VisualElement* RelatedTarget() const { return related_; }

 private:
  int pointerId_;
  VisualElement* related_;
};
class PointerCaptureEvent final : public PointerCaptureEventBase<PointerCaptureEvent> {
 public:
  using PointerCaptureEventBase::PointerCaptureEventBase;
};
class PointerCaptureOutEvent final : public PointerCaptureEventBase<PointerCaptureOutEvent> {
 public:
  using PointerCaptureEventBase::PointerCaptureEventBase;
};

// Keys. `character` is the typed character (0 when the key types nothing).
template <class TEvent>
class KeyboardEventBase : public EventBaseT<TEvent> {
 public:
  KeyboardEventBase(KeyCode keyCode = KeyCode::None, char32_t character = 0, unsigned modifiers = ModifierNone)
      : EventBaseT<TEvent>(true, true, true), keyCode_(keyCode), character_(character), modifiers_(modifiers) {}
  KeyCode GetKeyCode() const { return keyCode_; }
  char32_t Character() const { return character_; }
  unsigned Modifiers() const { return modifiers_; }
  bool ShiftKey() const { return (modifiers_ & ModifierShift) != 0; }
  bool CtrlKey() const { return (modifiers_ & ModifierControl) != 0; }
  bool AltKey() const { return (modifiers_ & ModifierAlt) != 0; }
  // Control or Command: the key that makes shortcuts.
  bool ActionKey() const { return (modifiers_ & (ModifierControl | ModifierCommand)) != 0; }

 private:
  KeyCode keyCode_;
  char32_t character_;
  unsigned modifiers_;
};
class KeyDownEvent final : public KeyboardEventBase<KeyDownEvent> {
 public:
  using KeyboardEventBase::KeyboardEventBase;
};
class KeyUpEvent final : public KeyboardEventBase<KeyUpEvent> {
 public:
  using KeyboardEventBase::KeyboardEventBase;
};

// Focus changes. FocusOut and FocusIn propagate; Blur and Focus do not. The
// related target is the element losing or gaining the focus at the same time.
template <class TEvent>
class FocusEventBase : public EventBaseT<TEvent> {
 public:
  FocusEventBase(VisualElement* related, bool propagates)
      : EventBaseT<TEvent>(propagates, propagates), related_(related) {}
  VisualElement* RelatedTarget() const { return related_; }

 private:
  VisualElement* related_;
};
class FocusOutEvent final : public FocusEventBase<FocusOutEvent> {
 public:
  explicit FocusOutEvent(VisualElement* related = nullptr) : FocusEventBase(related, true) {}
};
class BlurEvent final : public FocusEventBase<BlurEvent> {
 public:
  explicit BlurEvent(VisualElement* related = nullptr) : FocusEventBase(related, false) {}
};
class FocusInEvent final : public FocusEventBase<FocusInEvent> {
 public:
  explicit FocusInEvent(VisualElement* related = nullptr) : FocusEventBase(related, true) {}
};
class FocusEvent final : public FocusEventBase<FocusEvent> {
 public:
  explicit FocusEvent(VisualElement* related = nullptr) : FocusEventBase(related, false) {}
};

// A field's value changed.
template <class T>
class ChangeEvent final : public EventBaseT<ChangeEvent<T>> {
 public:
  ChangeEvent(T previousValue, T newValue)
      : EventBaseT<ChangeEvent<T>>(true, true), previous_(std::move(previousValue)), new_(std::move(newValue)) {}
  const T& PreviousValue() const { return previous_; }
  const T& NewValue() const { return new_; }

 private:
  T previous_;
  T new_;
};

// The layout pass changed an element's layout rectangle.
class GeometryChangedEvent final : public EventBaseT<GeometryChangedEvent> {
 public:
  GeometryChangedEvent(Rect oldRect, Rect newRect) : EventBaseT(false, false), old_(oldRect), new_(newRect) {}
  Rect OldRect() const { return old_; }
  Rect NewRect() const { return new_; }

 private:
  Rect old_;
  Rect new_;
};

// An element joined or left a panel (sent to every element of the branch).
template <class TEvent>
class PanelChangedEventBase : public EventBaseT<TEvent> {
 public:
  PanelChangedEventBase(Panel* origin, Panel* destination)
      : EventBaseT<TEvent>(false, false), origin_(origin), destination_(destination) {}
  Panel* OriginPanel() const { return origin_; }
  Panel* DestinationPanel() const { return destination_; }

 private:
  Panel* origin_;
  Panel* destination_;
};
class AttachToPanelEvent final : public PanelChangedEventBase<AttachToPanelEvent> {
 public:
  using PanelChangedEventBase::PanelChangedEventBase;
};
class DetachFromPanelEvent final : public PanelChangedEventBase<DetachFromPanelEvent> {
 public:
  using PanelChangedEventBase::PanelChangedEventBase;
};

// A pointer went down or up on a link of a text element's rich text.
template <class TEvent>
class LinkTagEventBase : public EventBaseT<TEvent> {
 public:
  LinkTagEventBase(std::string linkId, std::string linkText, PointerData pointer = {})
      : EventBaseT<TEvent>(true, true, true),
        linkId_(std::move(linkId)),
        linkText_(std::move(linkText)),
        pointer_(pointer) {}
  const std::string& LinkId() const { return linkId_; }
  const std::string& LinkText() const { return linkText_; }
  const PointerData* Pointer() const override { return &pointer_; }

 private:
  std::string linkId_;
  std::string linkText_;
  PointerData pointer_;
};
class PointerDownLinkTagEvent final : public LinkTagEventBase<PointerDownLinkTagEvent> {
 public:
  using LinkTagEventBase::LinkTagEventBase;
};
class PointerUpLinkTagEvent final : public LinkTagEventBase<PointerUpLinkTagEvent> {
 public:
  using LinkTagEventBase::LinkTagEventBase;
};

}  // namespace engine::ui

#include "engine/ui/VisualElement.h"

namespace engine::ui {

template <class TEvent>
Vector2 PointerEventBase<TEvent>::LocalPosition() const {
  const VisualElement* current = this->CurrentTarget() ? this->CurrentTarget() : this->Target();
  return current ? current->WorldToLocal(data_.position) : data_.position;
}

}  // namespace engine::ui
