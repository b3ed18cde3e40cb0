// The floor under the engine's start-up: a bare SDL2 program that opens a 1280 x 720 OpenGL
// 3.3 core window as the engine does, clears it and presents one frame, then writes the same
// report line as the engine's first shown message (see bench_startup.cpp) and ends. What the
// graphics driver costs (loading it, making the context, the first present) is in here; what
// is left to the engine is its own start-up.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// VmRSS and VmHWM of this process in kB (0 when not found).
void ReadMemory(long* rss, long* hwm) {
  *rss = *hwm = 0;
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) *rss = std::atol(line + 6);
    if (std::strncmp(line, "VmHWM:", 6) == 0) *hwm = std::atol(line + 6);
  }
  std::fclose(status);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("startup floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  glViewport(0, 0, 1280, 720);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  const auto shown = std::chrono::steady_clock::now().time_since_epoch();
  long rss = 0, hwm = 0;
  ReadMemory(&rss, &hwm);
  std::fprintf(stderr, "first frame shown %lld us rss %ld kB hwm %ld kB\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown).count()), rss,
               hwm);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
