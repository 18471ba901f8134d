// SPDX-License-Identifier: MIT
#pragma once
// SDL's key symbols as the engine's key codes: letters, digits, space, return, escape,
// backspace, tab, delete, the arrows, shift/control/alt and F1..F11. F12 is the window's
// own (a screenshot) and, like every other key, maps to nothing.

#include <SDL2/SDL_keycode.h>

#include <optional>

#include "engine/input/KeyCode.h"

namespace td::play {

std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

}  // namespace td::play
