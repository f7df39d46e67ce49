/*
 * Supplies the two panel settings that screens and panels are drawn with, created together on
 * first request, and turns raw changes of the window's shape into one settled ShapeChanged event.
 * Start takes the current shape as already announced, and Update compares later frames against it.
 */
#include "ui/screens/UiHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/PanelSettings.h"
#include "engine/ui/StyleSheet.h"
#include "ui/layout/ScreenShape.h"

namespace velmora {

std::shared_ptr<UiHost> UiHost::FindOrCreate() {
  if (auto host = engine::Runtime::Current().GetScene().FindObjectOfType<UiHost>(true)) return host;
  auto object = engine::GameObject::Create(std::string(ObjectName));
  return object->AddComponent<UiHost>();
}

void UiHost::CreatePanelSettings() {
  if (screens_) return;
  std::shared_ptr<const engine::ui::StyleSheet> theme = engine::ui::StyleSheet::LoadResource(ThemeSheetPath);
  screens_ = std::make_shared<engine::ui::PanelSettings>("Screens");
  screens_->SetThemeStyleSheet(theme);
  overlays_ = std::make_shared<engine::ui::PanelSettings>("Panels");
  overlays_->SetSortingOrder(OverlaySortingOrder);
  overlays_->SetThemeStyleSheet(theme);
}

const std::shared_ptr<engine::ui::PanelSettings>& UiHost::ScreenPanelSettings() {
  CreatePanelSettings();
  return screens_;
}

const std::shared_ptr<engine::ui::PanelSettings>& UiHost::OverlayPanelSettings() {
  CreatePanelSettings();
  return overlays_;
}

bool UiHost::IsLandscape() const { return ScreenShape::IsLandscape(); }

bool UiHost::IsNearSquare() const { return ScreenShape::IsNearSquare(); }

void UiHost::Start() {
  shape_ = seen_ = CurrentShape();
  seenSince_ = engine::Time::UnscaledSinceStart();
}

void UiHost::Update() {
  const Shape now = CurrentShape();
  const float time = engine::Time::UnscaledSinceStart();
  if (!(now == seen_)) {
    seen_ = now;
    seenSince_ = time;
  }
  // A change restarts the wait. If the shape flips at 10.0 s and back at 10.1 s, seen_ equals
  // shape_ again and nothing is raised; if it holds, the event comes at the first frame from about
  // 10.3 s on.
  if (seen_ == shape_ || time - seenSince_ < ShapeSettleSeconds) return;
  shape_ = seen_;
  shapeChanged_.Invoke();
}

}  // namespace velmora
