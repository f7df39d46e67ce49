#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine::ui {
class VisualElement;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class PointerCaptureOutEvent;
}  // namespace engine::ui

namespace velmora {

// The information panel as a sheet: the user drags it taller or shorter by
// its handle or the strip along its top, between its collapsed height and a
// cap that follows the screen, or folds it with its collapse button. A press
// on the collapse button itself is left to the button.
class InfoSheet {
 public:
  static constexpr std::string_view kCollapsedClass = "mv-info-collapsed";
  // Heights by screen shape.
  static constexpr float kCollapsedLandscape = 118, kCollapsedNearSquare = 78, kCollapsedPortrait = 86;
  static constexpr float kExpandedLandscape = 336, kExpandedNearSquare = 156, kExpandedPortrait = 184;
  static constexpr float kCapLandscape = 560, kCapOther = 420;
  static constexpr float kShareLandscape = 0.58f, kShareOther = 0.62f;
  // The strip along the top that starts a drag, and the movement that makes
  // a press a drag.
  static constexpr float kGrabStrip = 36;
  static constexpr float kDragThreshold = 8;

  // `layoutChanged` runs whenever the sheet's height changes.
  explicit InfoSheet(std::function<void()> layoutChanged);

  void Attach(std::shared_ptr<engine::ui::VisualElement> panel, std::shared_ptr<engine::ui::VisualElement> handle,
              std::shared_ptr<engine::ui::VisualElement> collapseButton);
  // The panel's pointer callbacks, registered on enable and removed on disable.
  void Bind();
  void Unbind();

  float CollapsedHeight() const;
  float ExpandedHeight() const;
  float HeightCap() const;
  bool IsCollapsed() const;
  void SetCollapsed(bool collapsed);

 private:
  void OnPointerDown(engine::ui::PointerDownEvent& event);
  void OnPointerMove(engine::ui::PointerMoveEvent& event);
  void OnPointerUp(engine::ui::PointerUpEvent& event);
  void OnCaptureOut(engine::ui::PointerCaptureOutEvent& event);

  std::function<void()> layoutChanged_;
  std::shared_ptr<engine::ui::VisualElement> panel_, handle_, collapseButton_;
  float startY_ = 0;
  float startHeight_ = 0;
  int pointer_ = -1;
  bool dragging_ = false;
  bool moved_ = false;
};

}  // namespace velmora
