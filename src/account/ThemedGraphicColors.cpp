/*
 * Keeps the image and text of an object in the colour of the current theme. The components are
 * looked up once in Awake, while the subscription lasts from OnEnable to OnDisable. Enabling also
 * applies the current theme at once, which catches up with changes missed while disabled.
 */
#include "account/ThemedGraphicColors.h"

#include "account/TabGroup.h"
#include "engine/core/GameObject.h"

namespace velmora {

ThemedGraphicColors::ThemedGraphicColors()
    : baseColor{248.0f / 255.0f, 248.0f / 255.0f, 248.0f / 255.0f, 1.0f},
      darkColor(engine::Color::White()),
      lightColor(engine::Color::Black()) {}

void ThemedGraphicColors::Awake() {
  image_ = GetComponent<engine::canvas::Image>();
  text_ = GetComponent<engine::canvas::Text>();
}

void ThemedGraphicColors::OnEnable() {
  if (!themeController) return;
  themeToken_ = themeController->AddThemeChanged([this](int code) { ApplyTheme(code); });
  subscribed_ = true;
  ApplyTheme(themeController->CurrentTheme());
}

void ThemedGraphicColors::OnDisable() {
  // The flag covers a controller assigned after OnEnable ran: no token was obtained then, so there
  // is nothing to remove.
  if (!themeController || !subscribed_) return;
  themeController->RemoveThemeChanged(themeToken_);
  subscribed_ = false;
}

void ThemedGraphicColors::ApplyTheme(int code) {
  auto self = GetGameObject();
  if (auto group = GetComponentInParent<TabGroup>(true); group && self && group->SelectedEntry() == self) return;
  engine::Color color = code == kDarkTheme ? darkColor : code == kLightTheme ? lightColor : baseColor;
  if (image_) image_->SetColor(color);
  if (text_) text_->SetColor(color);
}

}  // namespace velmora
