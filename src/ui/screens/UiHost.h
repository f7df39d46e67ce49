#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::ui {
class PanelSettings;
}

namespace velmora {

// The scene object every screen and stand-alone panel hangs under, with the
// two panels they are drawn on: the screens' panel and, above it, the panels'
// one (sorting order 1000: the busy panel, the status panel, the dialogs).
// Both panels share the theme style sheet (assets/ui/Theme.uss). It also
// watches the screen's shape: when the window is made narrow or wide enough
// to change it (landscape, portrait, near-square), ShapeChanged is raised
// once the new shape has held for a moment (a window edge being dragged
// across the border raises it once).
class UiHost : public engine::MonoBehaviour {
 public:
  // How long (unscaled seconds) a new shape holds before it counts.
  static constexpr float ShapeSettleSeconds = 0.3f;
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

  engine::Event<>& ShapeChanged() { return shapeChanged_; }

  void Start() override;
  void Update() override;

 private:
  void CreatePanelSettings();

  struct Shape {
    bool landscape = false;
    bool nearSquare = false;
    bool operator==(const Shape&) const = default;
  };
  Shape CurrentShape() const { return {IsLandscape(), IsNearSquare()}; }

  engine::Event<> shapeChanged_;
  Shape shape_;         // the shape last announced (or found at start)
  Shape seen_;          // the shape of the last frame
  float seenSince_ = 0;  // since when (unscaled time) it holds

  std::shared_ptr<engine::ui::PanelSettings> screens_;
  std::shared_ptr<engine::ui::PanelSettings> overlays_;
};

}  // namespace velmora
