/*
 * Starts and stops SDL's video subsystem and tells whether its driver shows a real screen. The
 * functions share `started`, which is set only after a successful start, so a failed one is tried
 * again at the next call. Before a start IsHeadlessVideo answers true, so callers run
 * EnsureSdlVideo first.
 */
#include "platform/host/sdl_video.h"

#include <SDL.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define MIRAVELL_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRAVELL_LEAK_CHECKER 1
#endif
#endif
#ifdef MIRAVELL_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {
bool started = false;
}

bool EnsureSdlVideo(std::string* error) {
  if (started) return true;
  // The engine keeps running when the window loses focus and handles close requests itself.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Lives until the function returns, so it covers everything the video start allocates on this
  // thread.
  DriverAllocationScope driverCaches;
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

#ifdef MIRAVELL_LEAK_CHECKER
DriverAllocationScope::DriverAllocationScope() { __lsan_disable(); }
DriverAllocationScope::~DriverAllocationScope() { __lsan_enable(); }
#else
DriverAllocationScope::DriverAllocationScope() {}
DriverAllocationScope::~DriverAllocationScope() {}
#endif

}  // namespace platform
