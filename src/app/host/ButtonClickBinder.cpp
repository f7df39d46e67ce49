/*
 * Adds a click listener to a button and, when a group is given, stores the action that removes it.
 */
#include "app/host/ButtonClickBinder.h"

#include "engine/core/Debug.h"

namespace velmora {

void ButtonClickBinder::Bind(const std::shared_ptr<engine::canvas::Button>& button, std::function<void()> onClick,
                             DisposableGroup* group, std::shared_ptr<IAnalyticsService> analytics) {
  if (!button) {
    engine::Debug::LogWarning("ButtonClickBinder: no button to bind a click action to.");
    return;
  }
  // The listener lives in the button's own event, so the raw pointer never
  // outlives the button.
  engine::canvas::Button* clicked = button.get();
  // The report comes first, so the name is read before the action can rename or destroy the
  // button.
  auto token = button->OnClick().AddListener([clicked, onClick = std::move(onClick), analytics = std::move(analytics)] {
    if (analytics) analytics->ReportUiAction(clicked->GetName());
    if (onClick) onClick();
  });
  if (group) {
    // A weak reference keeps the group from holding the button alive; once the button is gone, the
    // undo step does nothing.
    std::weak_ptr<engine::canvas::Button> weak = button;
    group->Add([weak, token] {
      if (auto alive = weak.lock(); engine::IsAlive(alive)) alive->OnClick().RemoveListener(token);
    });
  }
}

}  // namespace velmora
