#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

// Recolours the canvas image and text of its object when the theme changes:
// the dark colour for theme 2, the light colour for theme 3, the base colour
// for any other code (1 included). The selected entry of a tab group keeps
// the colours its group gives it.
class ThemedGraphicColors : public engine::MonoBehaviour {
 public:
  static constexpr int kDarkTheme = 2;
  static constexpr int kLightTheme = 3;

  ThemedGraphicColors();

  engine::Color baseColor;
  engine::Color darkColor;
  engine::Color lightColor;
  // Set by the scene or the container; without one the colours never change.
  std::shared_ptr<ThemeController> themeController;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ApplyTheme(int code);

 private:
  std::shared_ptr<engine::canvas::Image> image_;
  std::shared_ptr<engine::canvas::Text> text_;
  engine::EventToken themeToken_;
  bool subscribed_ = false;
};

}  // namespace velmora
