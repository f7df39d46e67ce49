/*
 * Builds the group of window buttons in code and adds it to a screen whose layout has none.
 */
#include "ui/layout/WindowButtons.h"

#include <functional>
#include <memory>

#include "app/host/AppWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

void WindowButtons::Install(engine::ui::VisualElement& root) {
  // A group already under the root, from the layout or an earlier call, makes this a no-op, so the
  // buttons never appear twice.
  if (root.Q(GroupName)) return;
  auto group = std::make_shared<engine::ui::VisualElement>(std::string(GroupName));
  group->AddToClassList(GroupClass);
  group->AddToClassList(CornerClass);
  // Actions pair with Buttons by index: minimise, toggle, quit. Reorder or extend both together,
  // or a button runs the wrong action or the loop reads past the end of this array.
  const std::array<std::function<void()>, 3> actions = {app_window::MinimizeWindow, app_window::ToggleWindowedMode,
                                                        app_window::QuitApplication};
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    auto button = std::make_shared<engine::ui::Button>();
    button->SetName(std::string(Buttons[i].name));
    button->SetText(std::string(Buttons[i].glyph));
    button->AddToClassList(ButtonClass);
    if (Buttons[i].name == QuitName) button->AddToClassList(QuitClass);
    button->Clicked().Add(actions[i]);
    group->Add(button);
  }
  // Last, so that it draws over the screen and takes the pointer first.
  auto host = root.Q({}, HostClass);
  (host ? *host : root).Add(group);
}

}  // namespace velmora
