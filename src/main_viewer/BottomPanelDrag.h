#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine::ui {
class VisualElement;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
}  // namespace engine::ui

namespace velmora {

// The bottom tool panel folds away when dragged down past a distance and
// comes back when dragged up; folded, its content hides, its companion and
// the information panel take their folded classes.
class BottomPanelDrag {
 public:
  static constexpr std::string_view kCollapsedClass = "mv-bottom-collapsed";
  static constexpr std::string_view kCollapsedCompanionClass = "mv-bottom-collapsed-companion";
  static constexpr std::string_view kInfoLiftedClass = "mv-info-lifted";
  static constexpr float kCollapseDistance = 30;

  // `layoutChanged` runs whenever the panel folds or unfolds.
  explicit BottomPanelDrag(std::function<void()> layoutChanged);

  void Attach(std::shared_ptr<engine::ui::VisualElement> panel, std::shared_ptr<engine::ui::VisualElement> content,
              std::shared_ptr<engine::ui::VisualElement> companion,
              std::shared_ptr<engine::ui::VisualElement> infoPanel);
  void Bind();
  void Unbind();

  bool IsCollapsed() const { return collapsed_; }
  void Collapse(bool collapse);

 private:
  void OnPointerDown(engine::ui::PointerDownEvent& event);
  void OnPointerMove(engine::ui::PointerMoveEvent& event);
  void OnPointerUp(engine::ui::PointerUpEvent& event);

  std::function<void()> layoutChanged_;
  std::shared_ptr<engine::ui::VisualElement> panel_, content_, companion_, infoPanel_;
  bool collapsed_ = false;
  float startY_ = 0;
  int pointer_ = -1;
  bool pressed_ = false;
  bool moved_ = false;
};

}  // namespace velmora
