#pragma once

#include <memory>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/ScrollRect.h"
#include "engine/ui/canvas/Text.h"

namespace velmora {

// A canvas panel with three layouts: collapsed (0), compact (1) and full
// (2). Switching animates the panel's rectangle towards the layout's target
// over 0.2 s, shows and hides the panel's parts and turns the arrow; the
// toggle button collapses and expands, the cycle button switches between
// compact and full. Switches are reported to analytics.
class ExpandablePanel : public engine::MonoBehaviour {
 public:
  static constexpr int kCollapsed = 0;
  static constexpr int kCompact = 1;
  static constexpr int kFull = 2;
  static constexpr float kDuration = 0.2f;
  static constexpr float kStartElapsed = 0.05f;
  static constexpr std::string_view kToggleEvent = "info_panel_toggle";
  static constexpr std::string_view kCycleEvent = "info_panel_cycle";

  using Deps = engine::Inject<engine::InjectOptional<IAnalyticsService>>;
  void Construct(std::shared_ptr<IAnalyticsService> analytics) { analytics_ = std::move(analytics); }

  std::shared_ptr<engine::canvas::RectTransform> panel;
  std::shared_ptr<engine::canvas::RectTransform> collapsedTarget, compactTarget, fullTarget;
  std::shared_ptr<engine::Component> partA, partB;
  std::shared_ptr<engine::canvas::Text> text;
  std::shared_ptr<engine::canvas::Button> cycleButton;
  std::shared_ptr<engine::canvas::Button> toggleButton;
  std::shared_ptr<engine::GameObject> scrollObject;
  std::shared_ptr<engine::Transform> arrow;
  int state = kFull;

  void Start() override;
  void OnDestroy() override;
  void Toggle();
  void Cycle();
  void ApplyState(int newState);
  void ScrollToTop();

  const std::shared_ptr<engine::canvas::ScrollRect>& ScrollView() const { return scrollView_; }

 private:
  engine::Routine Animate(std::shared_ptr<engine::canvas::RectTransform> target);
  engine::Routine ScrollToTopAtEndOfFrame();
  static void SetShown(const std::shared_ptr<engine::Component>& component, bool shown);
  static void SetShown(const std::shared_ptr<engine::GameObject>& object, bool shown);

  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<engine::canvas::ScrollRect> scrollView_;
  engine::EventToken cycleToken_, toggleToken_;
};

}  // namespace velmora
