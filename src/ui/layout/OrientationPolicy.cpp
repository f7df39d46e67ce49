/*
 * Decides which way up the application may be held, from the platform and the physical size of the
 * screen.
 */
#include "ui/layout/OrientationPolicy.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"

namespace velmora {

bool OrientationPolicy::IsPhone() {
  if (!engine::Application::IsMobilePlatform()) return false;
  float dpi = engine::Screen::Dpi();
  // Without a usable density the size can't be worked out, so a mobile device then counts as a
  // phone.
  if (dpi <= 0.0f) return true;
  float width = static_cast<float>(engine::Screen::Width()) / dpi;
  float height = static_cast<float>(engine::Screen::Height()) / dpi;
  // For example, 1080 by 2400 pixels at 400 dpi is 2.7 by 6 inches, a diagonal of about 6.6, so a
  // phone; exactly 7 is not.
  return std::sqrt(width * width + height * height) < PhoneDiagonalInches;
}

void OrientationPolicy::ApplyOrientationPolicy() {
  if (!engine::Application::IsMobilePlatform()) return;
  engine::Screen::SetOrientation(IsPhone() ? engine::ScreenOrientation::Portrait
                                           : engine::ScreenOrientation::AutoRotation);
}

}  // namespace velmora
