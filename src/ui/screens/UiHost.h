#pragma once

#include <memory>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine::ui {
class PanelSettings;
}

namespace velmora {

// The scene object every screen and stand-alone panel hangs under, with the
// two panels they are drawn on: the screens' panel and, above it, the panels'
// one (sorting order 1000: the busy panel, the status panel, the dialogs).
// Both panels share the theme style sheet (assets/ui/Theme.uss).
class UiHost : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view ObjectName = "UI Host";
  static constexpr int OverlaySortingOrder = 1000;
  static constexpr std::string_view ThemeSheetPath = "ui/Theme";

  // The scene's host, or a new host object when there is none.
  static std::shared_ptr<UiHost> FindOrCreate();

  const std::shared_ptr<engine::ui::PanelSettings>& ScreenPanelSettings();
  const std::shared_ptr<engine::ui::PanelSettings>& OverlayPanelSettings();

  // The shape of the screen now (ScreenShape on the current size).
  bool IsLandscape() const;
  bool IsNearSquare() const;

 private:
  void CreatePanelSettings();

  std::shared_ptr<engine::ui::PanelSettings> screens_;
  std::shared_ptr<engine::ui::PanelSettings> overlays_;
};

}  // namespace velmora
