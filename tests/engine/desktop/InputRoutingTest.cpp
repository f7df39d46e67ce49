// SDL's events as the engine's input reads them.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "engine/core/Input.h"
#include "engine/desktop/SdlInputBackend.h"
#include "engine/desktop/SdlKeys.h"
#include "engine/desktop/SdlWindow.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Pushes hand-made SDL events into the queue, lets the engine run frames, and then reads the
// result through Input or a text handler. An event counts only once a frame has run after it, so
// each check follows a Frames call. Several events pushed before one frame are read together in
// that frame. The key map test at the end calls the conversion functions directly and needs no
// window.
class InputRoutingTest : public velmora::testing::DesktopTest {};

// GetKeyDown marks the frame of the press, while GetKey stays true as long as the key is held. A
// repeat event must therefore leave the first false and the second true.
TEST_F(InputRoutingTest, KeysPressOnceAndRepeatsAreNotNewPresses) {
  PushKey(SDLK_w, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_GT(Input::GetAxisRaw("Vertical"), 0.0f);
  PushKey(SDLK_w, true, /*repeat=*/true);
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  PushKey(SDLK_w, false);
  PushKey(SDLK_LEFT, true);
  PushKey(SDLK_LCTRL, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
}

TEST_F(InputRoutingTest, PointerWheelAndTouchesInScreenPixelsFromTheBottomLeft) {
  Frames(1);  // what the display said about the pointer when the window opened
  PushMouseMotion(100, 10);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 100.0f);
  // SDL counts rows down from the top and the engine counts up from the bottom, so row 10 of 400
  // becomes 400 - 1 - 10 = 389.
  EXPECT_FLOAT_EQ(Input::MousePosition().y, kHeight - 1 - 10.0f);
  PushMouseMotion(130, 30);
  Frames(1);
  // The axes carry a tenth of the pixel movement: 30 pixels right gives 3.0, and 20 rows down
  // gives -2.0 because up is positive.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = FrontEnd().GetWindow().Id();
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
  // The wheel values stay at +1; the flipped direction alone has to turn the sign.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, -1.0f);

  // The right button is button 1; buttons SDL numbers past the side ones are ignored.
  PushMouseButton(130, 30, true, SDL_BUTTON_RIGHT);
  PushMouseButton(130, 30, true, 9);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7001;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  // The struct is reused, so the second finger keeps y = 0.25 from the first.
  finger.tfinger.fingerId = 7002;
  finger.tfinger.x = 0.75f;
  Push(finger);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, kWidth * 0.25f);
  // SDL gives finger positions as fractions of the window from its top, so 0.25 down is 0.75 up,
  // or 300 of 400 pixels.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, kHeight * 0.75f);
  finger.type = SDL_FINGERUP;
  finger.tfinger.fingerId = 7001;
  Push(finger);
  Frames(1);
  Frames(1);
  // A new finger takes the lowest free number.
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7003;
  Push(finger);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  bool reused = false;
  // The order of the touches is left open, so the search looks for number 0 at any index.
  for (int i = 0; i < Input::TouchCount(); ++i) reused = reused || Input::GetTouch(i).fingerId == 0;
  EXPECT_TRUE(reused);
}

TEST_F(InputRoutingTest, TypedTextGoesToTheTextHandler) {
  std::string typed;
  FrontEnd().GetInput().SetTextHandler([&](const std::string& text) { typed += text; });
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = FrontEnd().GetWindow().Id();
  // SDL's text event holds a small fixed buffer of UTF-8, so the copy is bounded by its size.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Сердце");
  Push(text);
  std::snprintf(text.text.text, sizeof text.text.text, "%s", " ok");
  Push(text);
  Frames(1);
  EXPECT_EQ(typed, "Сердце ok");
}

TEST(SdlKeysTest, KeysAndButtonsMapToTheEnginesNumbers) {
  using engine::sdl_keys::FromSdl;
  EXPECT_EQ(FromSdl(SDLK_a), KeyCode::A);
  EXPECT_EQ(FromSdl(SDLK_z), KeyCode::Z);
  EXPECT_EQ(FromSdl(SDLK_0), KeyCode::Alpha0);
  EXPECT_EQ(FromSdl(SDLK_SPACE), KeyCode::Space);
  EXPECT_EQ(FromSdl(SDLK_ESCAPE), KeyCode::Escape);
  EXPECT_EQ(FromSdl(SDLK_BACKSPACE), KeyCode::Backspace);
  EXPECT_EQ(FromSdl(SDLK_DELETE), KeyCode::Delete);
  EXPECT_EQ(FromSdl(SDLK_UP), KeyCode::UpArrow);
  EXPECT_EQ(FromSdl(SDLK_KP_ENTER), KeyCode::KeypadEnter);
  EXPECT_EQ(FromSdl(SDLK_F12), KeyCode::F12);
  EXPECT_EQ(FromSdl(SDLK_RGUI), KeyCode::RightCommand);
  EXPECT_EQ(FromSdl(SDLK_AUDIOMUTE), KeyCode::None);
  EXPECT_EQ(engine::sdl_keys::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
  // SDL numbers left, middle and right 1, 2 and 3, while the engine has right as 1 and middle as
  // 2, so subtracting one would swap these two.
  EXPECT_EQ(engine::sdl_keys::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(engine::sdl_keys::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(engine::sdl_keys::MouseButtonFromSdl(SDL_BUTTON_X2), 4);
}

}  // namespace
