#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "ui/screens/IScreenLayoutProvider.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/ScreenView.h"
#include "ui/screens/UiHost.h"

namespace engine::ui {
class PanelSettings;
}

namespace velmora {

// The part the screen factory and the panel factory share: a new inactive
// object named after the registration under the UI host, the UI document of
// the layout for the current screen shape on the given panel, and the view
// with its services, its canvas group (alpha 0) and the shape it was built for.
class ScreenBuilder {
 public:
  struct Built {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<ScreenView> view;
    bool landscape = false;
    bool nearSquare = false;
  };

  // Throws when the layout is missing or the view cannot be made (nothing is
  // left behind then).
  static Built Build(const ScreenRegistration& registration, engine::Container& container, UiHost& host,
                     IScreenLayoutProvider& layouts, const std::shared_ptr<engine::ui::PanelSettings>& panel);
};

}  // namespace velmora
