#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

// An element with a value of type T: SetValue sends ChangeEvent<T> (when the
// value changes), SetValueWithoutNotify does not. Value-changed callbacks get
// the field's own changes only (not those bubbling up from fields inside it).
template <class T>
class BaseField : public VisualElement {
 public:
  const T& Value() const { return value_; }
  void SetValue(T value) {
    T next = Normalize(std::move(value));
    if (next == value_) return;
    T previous = value_;
    SetValueWithoutNotify(std::move(next));
    ChangeEvent<T> event(std::move(previous), value_);
    SendEvent(event);
  }
  virtual void SetValueWithoutNotify(T value) {
    value_ = Normalize(std::move(value));
    OnValueChanged();
    MarkDirtyRepaint();
  }

  CallbackId RegisterValueChangedCallback(std::function<void(ChangeEvent<T>&)> callback) {
    return RegisterCallback<ChangeEvent<T>>([this, callback = std::move(callback)](ChangeEvent<T>& event) {
      if (event.Target() == this && callback) callback(event);
    });
  }
  bool UnregisterValueChangedCallback(CallbackId id) { return UnregisterCallback(id); }

  // The field's caption.
  const std::string& LabelText() const { return label_; }
  void SetLabelText(std::string label) {
    label_ = std::move(label);
    MarkLayoutDirty();
    MarkDirtyRepaint();
  }

  bool SetAttribute(std::string_view name, std::string_view value) override {
    if (name == "label") {
      SetLabelText(std::string(value));
      return true;
    }
    return VisualElement::SetAttribute(name, value);
  }

 protected:
  BaseField() { SetFocusable(true); }
  // Brings a value into the field's range before it is stored.
  virtual T Normalize(T value) const { return value; }
  // Runs after every stored value (with or without notification).
  virtual void OnValueChanged() {}

  T value_{};

 private:
  std::string label_;
};

}  // namespace engine::ui
