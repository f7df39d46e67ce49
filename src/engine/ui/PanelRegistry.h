#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine::ui {

class Panel;
class PanelSettings;
class VisualElement;

// The panels of the current engine runtime: one per PanelSettings object,
// created on first use, updated every frame in the PreRender phase (in
// drawing order) and dropped with the runtime. The desktop front-end draws
// Panels() in order and routes input to the topmost panel under the pointer;
// the 3D view asks IsPointerOverUI before it treats a click as its own.
class PanelRegistry {
 public:
  static Panel& GetOrCreatePanel(const std::shared_ptr<PanelSettings>& settings);
  // The panel of these settings, if one exists.
  static Panel* FindPanel(const PanelSettings* settings);
  // The settings of documents that name none.
  static const std::shared_ptr<PanelSettings>& DefaultSettings();
  // Every panel, in drawing order (rising sorting order, then creation).
  static std::vector<Panel*> Panels();
  // Updates every panel now (the frame hook does this each frame).
  static void UpdateAll();
  // The topmost element that takes the pointer under a screen position
  // (pixels, origin bottom-left, as the engine's input reports them), with
  // its panel.
  static VisualElement* PickTopmost(Vector2 screenPosition, Panel** panel = nullptr);
  static bool IsPointerOverUI(Vector2 screenPosition) { return PickTopmost(screenPosition) != nullptr; }
};

}  // namespace engine::ui
