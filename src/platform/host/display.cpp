// Desktop size and the full-screen check.
#include <SDL.h>

#include "platform/host.h"
#include "platform/host/sdl_video.h"

namespace platform {

Size DesktopSize() {
  // Virtual displays report sizes that say nothing about a real screen; a run without one
  // gets a common desktop so that window placement behaves as on a player's machine.
  if (!EnsureSdlVideo() || IsHeadlessVideo()) return Size{1920, 1080};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return Size{1920, 1080};
  return Size{mode.w, mode.h};
}

bool IsFullScreenModeAvailable() {
  // Full screen scales the picture onto the desktop without changing the display mode, so it
  // is available whenever the desktop holds 1280 x 720.
  Size desktop = DesktopSize();
  return desktop.width >= 1280 && desktop.height >= 720;
}

}  // namespace platform
