/*
 * Feeds made-up SDL mouse and key events to the front end's window and measures what was drawn.
 * Each event carries the window's id, and its type and state field are set from the same flag so
 * that they agree.
 */
#include "DesktopTest.h"

#include <cmath>

#include "engine/desktop/SdlWindow.h"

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

void DesktopTest::PushMouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = FrontEnd().GetWindow().Id();
  event.motion.x = x;
  event.motion.y = y;
  Push(event);
}

void DesktopTest::PushKey(SDL_Keycode key, bool down, bool repeat, Uint16 modifiers) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = FrontEnd().GetWindow().Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  Push(event);
}

int DesktopTest::InkIn(const engine::Texture2D& frame, const engine::ui::VisualElement& root, std::string_view name) {
  // Layout units to frame pixels, taken from the widths and used for both axes: a 1280 pixel frame
  // over a 640 unit root gives 2, so an element at x 10, 20 wide, covers columns 20 to 59.
  float scale = static_cast<float>(frame.Width()) / root.WorldBound().width;
  auto bound = root.Q(name)->WorldBound();
  int x0 = static_cast<int>(bound.x * scale), y0 = static_cast<int>(bound.y * scale);
  int x1 = static_cast<int>((bound.x + bound.width) * scale), y1 = static_cast<int>((bound.y + bound.height) * scale);
  // The element's top left pixel stands for its background, so it must not carry ink itself.
  auto background = WindowSession::At(frame, x0, y0);
  int ink = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!Near(WindowSession::At(frame, x, y), background, 24)) ++ink;
    }
  }
  return ink;
}

bool ColoursNear(engine::Color a, engine::Color b, int tolerance) {
  // Compares in 8-bit steps, 0.5 becoming 128; alpha is ignored.
  auto step = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return std::abs(step(a.r) - step(b.r)) <= tolerance && std::abs(step(a.g) - step(b.g)) <= tolerance &&
         std::abs(step(a.b) - step(b.b)) <= tolerance;
}

}  // namespace velmora::testing
