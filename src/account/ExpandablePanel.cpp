/*
 * Switches a panel between three layouts by showing or hiding its parts at once and letting a
 * coroutine move the rectangle to the layout's target. The button listeners, added in Start and
 * removed in OnDestroy, call Toggle and Cycle; both store the new state, pass it to ApplyState and
 * then report it. Scrolling to the top is separate and needs the scroll view that Start looked up.
 */
#include "account/ExpandablePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/Canvas.h"

namespace velmora {
namespace {

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

void ExpandablePanel::Start() {
  if (scrollObject) scrollView_ = scrollObject->GetComponent<engine::canvas::ScrollRect>();
  ApplyState(state);
  if (cycleButton) cycleToken_ = cycleButton->OnClick().AddListener([this] { Cycle(); });
  if (toggleButton) toggleToken_ = toggleButton->OnClick().AddListener([this] { Toggle(); });
}

void ExpandablePanel::OnDestroy() {
  if (cycleButton) cycleButton->OnClick().RemoveListener(cycleToken_);
  if (toggleButton) toggleButton->OnClick().RemoveListener(toggleToken_);
}

void ExpandablePanel::SetShown(const std::shared_ptr<engine::Component>& component, bool shown) {
  if (!component) return;
  if (auto object = component->GetGameObject()) object->SetActive(shown);
}

void ExpandablePanel::SetShown(const std::shared_ptr<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Doesn't write state, so a caller that wants Toggle and Cycle to go on from the new layout must
// store it as well. A value outside 0 to 2 is ignored.
void ExpandablePanel::ApplyState(int newState) {
  if (newState < kCollapsed || newState > kFull) return;
  const auto& target = newState == kCollapsed ? collapsedTarget : newState == kCompact ? compactTarget : fullTarget;
  const bool parts = newState != kCollapsed;
  SetShown(partA, parts);
  SetShown(partB, parts);
  SetShown(std::static_pointer_cast<engine::Component>(cycleButton), parts);
  SetShown(scrollObject, parts);
  SetShown(std::static_pointer_cast<engine::Component>(text), newState == kFull);
  if (arrow) arrow->SetLocalEulerAngles({0, 0, newState == kCollapsed ? 180.0f : 0.0f});
  // Earlier animations keep running; the latest one started ends last.
  if (panel && target) StartCoroutine(Animate(target));
}

engine::Routine ExpandablePanel::Animate(std::shared_ptr<engine::canvas::RectTransform> target) {
  auto rect = panel;
  const engine::Vector2 startSize = rect->SizeDelta();
  const engine::Vector3 startPosition = rect->Position();
  const engine::Vector2 endSize = target->SizeDelta();
  const engine::Vector3 endPosition = target->Position();
  // Starting at 0.05 s skips the first quarter of the way: with a 0.01 s frame the first step is
  // already at t = 0.06 / 0.2 = 0.3.
  float elapsed = kStartElapsed;
  while (kDuration > elapsed) {
    elapsed += engine::Time::DeltaTime();
    const float t = std::clamp(elapsed / kDuration, 0.0f, 1.0f);
    rect->SetSizeDelta(Lerp(startSize, endSize, t));
    rect->SetPosition(Lerp(startPosition, endPosition, t));
    co_yield nullptr;
  }
  rect->SetSizeDelta(endSize);
  rect->SetPosition(endPosition);
}

void ExpandablePanel::Toggle() {
  int next = kCollapsed;
  if (state == kCollapsed) {
    // ApplyState hides partA when collapsing, so expanding leads to full unless partA has been
    // made active again since; a missing partA also means full.
    auto partObject = partA ? partA->GetGameObject() : nullptr;
    next = partObject && partObject->ActiveSelf() ? kCompact : kFull;
  }
  state = next;
  ApplyState(next);
  if (analytics_) analytics_->ReportToggle(kToggleEvent, next != kCollapsed);
}

void ExpandablePanel::Cycle() {
  if (state == kCollapsed) return;
  int next = state == kCompact ? kFull : kCompact;
  state = next;
  ApplyState(next);
  if (analytics_) analytics_->ReportToggle(kCycleEvent, next == kFull);
}

void ExpandablePanel::ScrollToTop() {
  if (!scrollView_) return;
  // The text mesh and the layouts are brought up to date first, so that the top is worked out from
  // the content's current height.
  if (text) text->ForceMeshUpdate();
  engine::canvas::Canvas::ForceUpdateCanvases();
  if (auto content = scrollView_->Content()) engine::canvas::Canvas::ForceRebuildLayoutImmediate(*content);
  scrollView_->SetVerticalNormalizedPosition(1.0f);
  StartCoroutine(ScrollToTopAtEndOfFrame());
}

engine::Routine ExpandablePanel::ScrollToTopAtEndOfFrame() {
  co_yield engine::WaitForEndOfFrame{};
  // The scroll view may have been destroyed during the wait. Setting the position again undoes a
  // shift from layout work later in the frame.
  if (scrollView_ && engine::IsAlive(scrollView_)) scrollView_->SetVerticalNormalizedPosition(1.0f);
}

}  // namespace velmora
