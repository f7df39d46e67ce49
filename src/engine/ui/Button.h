#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/TextElement.h"

namespace engine::ui {

// A clickable text. Clicked runs on a click (a press and release on the
// button) and on Return or Space while it has the focus, only while the
// button is enabled in the hierarchy. A press shows the ":active" state.
class Button : public TextElement {
 public:
  Button();
  explicit Button(std::function<void()> clickAction);
  std::string_view TypeName() const override { return "Button"; }

  Event<>& Clicked() { return clicked_; }

 protected:
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  Event<> clicked_;
  int pressedPointer_ = -1;
};

}  // namespace engine::ui
