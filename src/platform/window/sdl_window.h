#pragma once
// Inside the platform layer: the SDL side of the game window, shared by the window and the
// graphics device pieces.
#include <SDL.h>

#include "platform/window.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  WNDPROC procedure = nullptr;
  int screenWidth = 1280, screenHeight = 720;  // the game screen the picture is drawn at
  bool destroyed = false;
  bool active = false;
  int cursorX = 0, cursorY = 0;  // last known cursor position in window points
  bool cursorLeft = true;        // the cursor is elsewhere (left the window, or not yet seen)
  bool needsRepaint = true;      // shown, uncovered or resized since the last present
};

// The game window, or null before it is made.
Window* GameWindow();
SDL_Window* SdlWindowOf(HWND window);

// Window points <-> game-screen coordinates, through the letterboxed scaling.
void WindowToScreen(const Window& window, int wx, int wy, int* sx, int* sy);
void ScreenToWindow(const Window& window, int sx, int sy, int* wx, int* wy);

// The outer frame of any window of the platform in desktop pixels, and moving it so.
Rect FrameRectOf(SDL_Window* sdl);
void PlaceFrameOf(SDL_Window* sdl, int left, int top);

// The other windows of the platform (developer windows) take their own events: the pump
// offers each event to this handler first, and an event it takes is not the game's.
using OtherWindowEvents = bool (*)(const SDL_Event& event);
void SetOtherWindowEvents(OtherWindowEvents handler);

}  // namespace platform
