// Desktop pixel format under its Direct3D name.
#include <SDL.h>

#include "platform/gfx.h"
#include "platform/host/sdl_video.h"

namespace platform {

// An empty string means SDL video could not start, the mode query failed or the format has no
// entry here.
std::string DesktopFormatName() {
  SDL_DisplayMode mode;
  if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  switch (mode.format) {
    case SDL_PIXELFORMAT_RGB24: return "R8G8B8";
    case SDL_PIXELFORMAT_ARGB8888: return "A8R8G8B8";
    // SDL's RGB888 fills 32 bits and leaves the top eight unused, hence the X8; RGB24 is the
    // three-byte one.
    case SDL_PIXELFORMAT_RGB888: return "X8R8G8B8";
    case SDL_PIXELFORMAT_RGB565: return "R5G6B5";
    case SDL_PIXELFORMAT_RGB555: return "X1R5G5B5";
    case SDL_PIXELFORMAT_ARGB1555: return "A1R5G5B5";
    case SDL_PIXELFORMAT_ARGB4444: return "A4R4G4B4";
    case SDL_PIXELFORMAT_RGB332: return "R3G3B2";
    case SDL_PIXELFORMAT_RGB444: return "X4R4G4B4";
    case SDL_PIXELFORMAT_ARGB2101010: return "A2R10G10B10";
    default: return {};
  }
}

}  // namespace platform
