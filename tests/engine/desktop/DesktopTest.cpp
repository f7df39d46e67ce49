#include "DesktopTest.h"

#include <cmath>

#include "engine/desktop/SdlWindow.h"
#include "engine/scene/ScreenCapture.h"

namespace velmora::testing {

void DesktopTest::PushMouseButton(int x, int y, bool down, Uint8 button) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = FrontEnd().GetWindow().Id();
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  Push(event);
}

void DesktopTest::PushKey(SDL_Keycode key, bool down, bool repeat) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = FrontEnd().GetWindow().Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  Push(event);
}

std::shared_ptr<engine::Texture2D> DesktopTest::Frame() { return engine::ScreenCapture::CaptureScreenshotAsTexture(); }

bool ColoursNear(engine::Color a, engine::Color b, int tolerance) {
  auto step = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return std::abs(step(a.r) - step(b.r)) <= tolerance && std::abs(step(a.g) - step(b.g)) <= tolerance &&
         std::abs(step(a.b) - step(b.b)) <= tolerance;
}

}  // namespace velmora::testing
