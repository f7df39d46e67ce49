#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// A pop-up that opens and closes with a transition on the document's
// scheduler: opening shows it and adds the open class 1 ms later, closing
// removes the class and hides it 180 ms later. A counter makes the newest
// open or close win: a scheduled step of an older one does nothing.
class AnimatedPopup {
 public:
  static constexpr long kOpenDelayMs = 1;
  static constexpr long kCloseDelayMs = 180;
  static constexpr std::string_view kOpenClass = "mv-open";

  // The pop-up's element in the current document tree (may be null).
  void Attach(std::shared_ptr<engine::ui::VisualElement> element);
  const std::shared_ptr<engine::ui::VisualElement>& Element() const { return element_; }
  bool Exists() const { return element_ != nullptr; }
  // Its inline display is not none.
  bool IsDisplayed() const;
  // Displayed and carrying the open class.
  bool IsShown() const;
  std::int64_t OpenedFrame() const { return openedFrame_; }

  // Shows it, lets it take the pointer, brings it to the front and adds the
  // open class after the delay (at once when `animate` is false).
  void Open(std::int64_t frame, bool animate);
  // Removes the open class, ignores the pointer and hides it after the
  // delay; `onHidden` runs when it is hidden.
  void CloseWithTransition(std::function<void()> onHidden = {});
  // Hidden now: picking ignored, open class removed, display none.
  void HideAtOnce();
  // Makes every pending step of the pop-up do nothing.
  void Invalidate() { ++*sequence_; }

  // The element helpers every pop-up and panel of the viewer uses.
  static void Show(engine::ui::VisualElement* element, bool shown);
  static bool IsInlineDisplayed(const engine::ui::VisualElement* element);
  static void HideElement(engine::ui::VisualElement* element, std::string_view openClass = kOpenClass);

 private:
  std::shared_ptr<engine::ui::VisualElement> element_;
  std::shared_ptr<int> sequence_ = std::make_shared<int>(0);
  std::int64_t openedFrame_ = -1;
};

}  // namespace velmora
