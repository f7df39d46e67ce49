#pragma once

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "engine/core/KeyCode.h"

namespace engine::sdl_keys {

// The engine's key for an SDL key symbol; KeyCode::None for keys the engine
// does not name.
KeyCode FromSdl(SDL_Keycode symbol);
// The engine's key for a pressed key: its symbol, else, for a letter or
// digit key whose layout gives a symbol of another script (a Cyrillic
// layout's key for V), the Latin letter or digit at that place, so that
// shortcuts such as Ctrl+V work in every layout.
KeyCode FromSdl(const SDL_Keysym& key);
// The engine's mouse button number (0 left, 1 right, 2 middle, 3 and 4 the
// side buttons) for an SDL button; -1 for others.
int MouseButtonFromSdl(Uint8 button);

}  // namespace engine::sdl_keys
