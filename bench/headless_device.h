#pragma once
// The graphics device of a benchmark: an off-screen game window (SDL offscreen video, Mesa's
// llvmpipe) with the engine's OpenGL device on it, made once per program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "graphics/MOGraSystem.h"
#include "platform/window.h"

namespace bench {

// The game window, or null (the state then says why it was skipped).
inline platform::HWND OpenHeadlessDevice(benchmark::State& state) {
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

}  // namespace bench
