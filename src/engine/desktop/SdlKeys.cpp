/*
 * Maps SDL key symbols and mouse buttons to the engine's numbering. A key event enters through the
 * SDL_Keysym overload, which tries the symbol the keyboard layout produces and falls back to the
 * physical key position only when that symbol has no engine code. The functions keep no state
 * beyond a constant table, and they report unmapped input as KeyCode::None or -1.
 */
#include "engine/desktop/SdlKeys.h"

#include <unordered_map>

namespace engine::sdl_keys {

KeyCode FromSdl(SDL_Keycode symbol) {
  // SDL gives printable keys, backspace, tab, return, escape and delete their
  // ASCII codes (letters lower case), as the engine numbers them.
  if (symbol >= 8 && symbol <= 127) {
    switch (symbol) {
      case SDLK_BACKSPACE:
      case SDLK_TAB:
      case SDLK_RETURN:
      case SDLK_ESCAPE:
      case SDLK_DELETE: return static_cast<KeyCode>(symbol);
      // Printable codes pass through unchanged, so 'a' stays 97; other control codes, such as 10,
      // give None.
      default: return symbol >= 32 && symbol < 127 ? static_cast<KeyCode>(symbol) : KeyCode::None;
    }
  }
  // Built once, on the first symbol outside the ASCII range. Both SDLK_MENU and SDLK_APPLICATION
  // give Menu, so the mapping can't be reversed.
  static const std::unordered_map<SDL_Keycode, KeyCode> others = {
      {SDLK_KP_0, KeyCode::Keypad0},
      {SDLK_KP_1, KeyCode::Keypad1},
      {SDLK_KP_2, KeyCode::Keypad2},
      {SDLK_KP_3, KeyCode::Keypad3},
      {SDLK_KP_4, KeyCode::Keypad4},
      {SDLK_KP_5, KeyCode::Keypad5},
      {SDLK_KP_6, KeyCode::Keypad6},
      {SDLK_KP_7, KeyCode::Keypad7},
      {SDLK_KP_8, KeyCode::Keypad8},
      {SDLK_KP_9, KeyCode::Keypad9},
      {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
      {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
      {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
      {SDLK_KP_MINUS, KeyCode::KeypadMinus},
      {SDLK_KP_PLUS, KeyCode::KeypadPlus},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_DOWN, KeyCode::DownArrow},
      {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_INSERT, KeyCode::Insert},
      {SDLK_HOME, KeyCode::Home},
      {SDLK_END, KeyCode::End},
      {SDLK_PAGEUP, KeyCode::PageUp},
      {SDLK_PAGEDOWN, KeyCode::PageDown},
      {SDLK_F1, KeyCode::F1},
      {SDLK_F2, KeyCode::F2},
      {SDLK_F3, KeyCode::F3},
      {SDLK_F4, KeyCode::F4},
      {SDLK_F5, KeyCode::F5},
      {SDLK_F6, KeyCode::F6},
      {SDLK_F7, KeyCode::F7},
      {SDLK_F8, KeyCode::F8},
      {SDLK_F9, KeyCode::F9},
      {SDLK_F10, KeyCode::F10},
      {SDLK_F11, KeyCode::F11},
      {SDLK_F12, KeyCode::F12},
      {SDLK_F13, KeyCode::F13},
      {SDLK_F14, KeyCode::F14},
      {SDLK_F15, KeyCode::F15},
      {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
      {SDLK_CAPSLOCK, KeyCode::CapsLock},
      {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
      {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_LCTRL, KeyCode::LeftControl},
      {SDLK_RALT, KeyCode::RightAlt},
      {SDLK_LALT, KeyCode::LeftAlt},
      {SDLK_RGUI, KeyCode::RightCommand},
      {SDLK_LGUI, KeyCode::LeftCommand},
      {SDLK_MODE, KeyCode::AltGr},
      {SDLK_HELP, KeyCode::Help},
      {SDLK_PRINTSCREEN, KeyCode::Print},
      {SDLK_SYSREQ, KeyCode::SysReq},
      {SDLK_PAUSE, KeyCode::Pause},
      {SDLK_MENU, KeyCode::Menu},
      {SDLK_APPLICATION, KeyCode::Menu},
      {SDLK_CLEAR, KeyCode::Clear},
  };
  auto found = others.find(symbol);
  return found == others.end() ? KeyCode::None : found->second;
}

// The layout's symbol wins, so shortcuts follow the letters the user sees. On a Cyrillic layout
// the key in the A position yields symbol 1092, which has no engine code, and its scancode then
// gives 'a'.
KeyCode FromSdl(const SDL_Keysym& key) {
  KeyCode code = FromSdl(key.sym);
  if (code != KeyCode::None) return code;
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    // Relies on SDL's letter scancodes being consecutive: SDL_SCANCODE_C is two past A and gives
    // 'c'.
    return static_cast<KeyCode>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>('1' + (key.scancode - SDL_SCANCODE_1));
  }
  // SDL places the scancode for 0 after the one for 9, so the 1 to 9 range can't cover it.
  if (key.scancode == SDL_SCANCODE_0) return static_cast<KeyCode>('0');
  return KeyCode::None;
}

// SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and middle
// as 2, so subtracting one would swap them. The input backend drops the event on -1.
int MouseButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

}  // namespace engine::sdl_keys
