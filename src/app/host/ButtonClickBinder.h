#pragma once

#include <functional>
#include <memory>

#include "app/analytics/IAnalyticsService.h"
#include "app/host/DisposableGroup.h"
#include "engine/ui/canvas/Button.h"

namespace velmora {

// Wires a canvas button: each click reports the button's object name to the
// analytics (when given) and then runs the action (when given). The undo step
// goes into the group (when given), so the owner can take the listener off
// again with DisposeAll.
class ButtonClickBinder {
 public:
  static void Bind(const std::shared_ptr<engine::canvas::Button>& button, std::function<void()> onClick,
                   DisposableGroup* group, std::shared_ptr<IAnalyticsService> analytics);
};

}  // namespace velmora
