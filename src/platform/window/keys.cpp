/*
 * Translates key codes in both directions, by arithmetic for letters and top-row digits, by array
 * index for F1 to F12, and by a linear search of one shared table for the rest. The way back is
 * not exact: left and right modifiers share one code, so right Shift comes back as left Shift.
 */
#include "platform/window/keys.h"

#include "platform/window.h"

namespace platform {

namespace {

struct KeyPair {
  SDL_Keycode key;
  int virtualKey;
};

// Keys outside the letter, digit and function-key runs. The first pair of a virtual-key
// code is the key typed for it.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},   {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},  {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},   {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},      {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},    {SDLK_DOWN, VK_DOWN},       {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},  {SDLK_KP_0, 0x60},          {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},         {SDLK_KP_3, 0x63},          {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},         {SDLK_KP_6, 0x66},          {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},         {SDLK_KP_9, 0x69},
};

// The position in this array is the distance from VK_F1 in both directions, so the order must stay
// F1 to F12.
constexpr SDL_Keycode kFunctionKeys[12] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                           SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

}  // namespace

int VirtualKeyOf(SDL_Keycode key) {
  // SDL names letter keys by their lowercase character, virtual-key codes by the uppercase one:
  // SDLK_c gives 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  for (int i = 0; i < 12; ++i)
    if (kFunctionKeys[i] == key) return VK_F1 + i;
  for (const KeyPair& pair : kKeys)
    if (pair.key == key) return pair.virtualKey;
  return 0;
}

SDL_Keycode KeyOfVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return SDLK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return SDLK_0 + (virtualKey - '0');
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return kFunctionKeys[virtualKey - VK_F1];
  // The search stops at the first match, so VK_RETURN gives SDLK_RETURN, not the keypad's Enter.
  for (const KeyPair& pair : kKeys)
    if (pair.virtualKey == virtualKey) return pair.key;
  return SDLK_UNKNOWN;
}

}  // namespace platform
