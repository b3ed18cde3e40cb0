#pragma once
// Virtual-key codes of SDL keys, and back (the automation of whole-program runs types keys
// by virtual-key code).
#include <SDL.h>

namespace platform {

// 0 for keys the engine has no code for.
int VirtualKeyOf(SDL_Keycode key);
// SDLK_UNKNOWN for codes without a key.
SDL_Keycode KeyOfVirtualKey(int virtualKey);

}  // namespace platform
