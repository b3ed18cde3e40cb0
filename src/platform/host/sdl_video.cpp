#include "platform/host/sdl_video.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {
bool started = false;
}

bool EnsureSdlVideo(std::string* error) {
  if (started) return true;
  // The engine keeps running when the window loses focus and handles close requests itself.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  started = true;
  return true;
}

bool IsHeadlessVideo() {
  const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void ShutdownSdlVideo() {
  if (!started) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  started = false;
}

}  // namespace platform
