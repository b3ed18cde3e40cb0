#pragma once
// The graphics device of a headless benchmark: SDL's off-screen video (Mesa's llvmpipe), a
// 1280 x 720 game window and MOGraSystem on it. Null (with the run marked skipped and why)
// when there is no display or no OpenGL 3.3.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "graphics/MOGraSystem.h"
#include "platform/window.h"

inline platform::HWND OpenGameDevice(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!platform::InitVideo(&error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return nullptr;
  }
  platform::HWND window = platform::CreateGameWindow("bench", 1280, 720, nullptr);
  if (window == nullptr || g_graSystem.Init(window, 0, 1280, 720) != 0) {
    state.SkipWithError("no OpenGL 3.3 device");
    return nullptr;
  }
  return window;
}
