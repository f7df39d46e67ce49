#pragma once

#include "engine/core/KeyCode.h"

namespace engine::ui {

// Keyboard events carry the engine's key codes.
using KeyCode = engine::KeyCode;

}  // namespace engine::ui
