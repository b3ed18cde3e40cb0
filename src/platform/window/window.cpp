// The game window: creation, showing, placement, full screen and the screen scaling.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/host/sdl_video.h"
#include "platform/window/sdl_window.h"

namespace platform {

namespace {
// Owns the one game window. It outlives DestroyWindow and is freed in ShutdownVideo, so handles
// held in queued messages still point to a live object until then.
std::unique_ptr<Window> gameWindow;
}

Window* GameWindow() { return gameWindow.get(); }

SDL_Window* SdlWindowOf(HWND window) { return window ? window->sdl : nullptr; }

bool InitVideo(std::string* error) { return EnsureSdlVideo(error); }

void ShutdownVideo() {
  DriverAllocationScope driverCaches;
  // Window has no destructor that frees its SDL window, so this must come before the reset, and
  // both before SDL video ends.
  if (gameWindow && gameWindow->sdl) SDL_DestroyWindow(gameWindow->sdl);
  gameWindow.reset();
  ShutdownSdlVideo();
}

HWND CreateGameWindow(std::string_view titleCp932, int clientWidth, int clientHeight, WNDPROC procedure) {
  // A window already destroyed still counts here: another can be made only after ShutdownVideo.
  if (gameWindow || !EnsureSdlVideo()) return nullptr;
  // The graphics device draws with OpenGL 3.3 core into a frame buffer of its own, so the
  // window's own surface needs no depth or stencil.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  std::string title = Utf8FromCp932(titleCp932);
  DriverAllocationScope driverCaches;
  // SDL reads the GL attributes while creating an OpenGL window, so they have to be set before
  // this call. The window stays hidden until ShowWindow.
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                                     clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (sdl == nullptr) return nullptr;
  gameWindow = std::make_unique<Window>();
  gameWindow->sdl = sdl;
  gameWindow->procedure = procedure;
  gameWindow->screenWidth = clientWidth;
  gameWindow->screenHeight = clientHeight;
  return gameWindow.get();
}

void ShowWindow(HWND window) {
  if (!window || window->destroyed) return;
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
  // No input-method composition: the engine reads keys, never composed text.
  SDL_StopTextInput();
  // Set at once, without waiting for the focus event; later focus events update it from the
  // message pump.
  window->active = true;
}

void DestroyWindow(HWND window) {
  if (!window || window->destroyed) return;
  // Marked before the procedure runs, so a nested DestroyWindow call from its WM_DESTROY handling
  // returns at once, and messages still queued are no longer dispatched.
  window->destroyed = true;
  window->active = false;
  SDL_HideWindow(window->sdl);
  if (window->procedure) window->procedure(window, WM_DESTROY, 0, 0);
}

HWND GetActiveWindow() {
  Window* window = gameWindow.get();
  return window && window->active && !window->destroyed ? window : nullptr;
}

Viewport FitScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return {0, 0, 0, 0};
  // Compare the two aspect ratios in integers: the wider one is letterboxed at the sides.
  int64_t lhs = static_cast<int64_t>(clientWidth) * screenHeight;
  // Example: a 1280x720 screen in a 1920x1200 client area compares 1382400 with 1536000, so the
  // full width is used, the height is 1382400 / 1280 = 1080, and y is 60.
  int64_t rhs = static_cast<int64_t>(clientHeight) * screenWidth;
  Viewport view{};
  if (lhs > rhs) {
    view.height = clientHeight;
    view.width = static_cast<int>(rhs / screenHeight);
  } else {
    view.width = clientWidth;
    // Rounds down, and can reach 0 in a very narrow client area; the coordinate conversions check
    // for that before dividing.
    view.height = static_cast<int>(lhs / screenWidth);
  }
  view.x = (clientWidth - view.width) / 2;
  view.y = (clientHeight - view.height) / 2;
  return view;
}

namespace {
Viewport WindowViewport(const Window& window) {
  // The size is asked for on every call, so resizing and full screen need no stored viewport to be
  // updated.
  int w = 0, h = 0;
  SDL_GetWindowSize(window.sdl, &w, &h);
  return FitScreen(w, h, window.screenWidth, window.screenHeight);
}
}  // namespace

void WindowToScreen(const Window& window, int wx, int wy, int* sx, int* sy) {
  Viewport view = WindowViewport(window);
  if (view.width <= 0 || view.height <= 0) {
    *sx = wx;
    *sy = wy;
    return;
  }
  *sx = static_cast<int>(std::floor((wx - view.x) * static_cast<double>(window.screenWidth) / view.width));
  *sy = static_cast<int>(std::floor((wy - view.y) * static_cast<double>(window.screenHeight) / view.height));
}

// Scales first and then adds the bar: in that same view, sy 360 becomes 60 + 540 = 600.
void ScreenToWindow(const Window& window, int sx, int sy, int* wx, int* wy) {
  Viewport view = WindowViewport(window);
  if (view.width <= 0 || view.height <= 0) {
    *wx = sx;
    *wy = sy;
    return;
  }
  *wx = view.x + static_cast<int>(std::floor(sx * static_cast<double>(view.width) / window.screenWidth));
  *wy = view.y + static_cast<int>(std::floor(sy * static_cast<double>(view.height) / window.screenHeight));
}

namespace {
// The window system says nothing of a cursor that has left the window: it lies beyond the
// edge nearest to where it was last seen.
void PastNearestEdge(const Window& window, int* wx, int* wy) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window.sdl, &w, &h);
  if (*wx < 0 || *wy < 0 || *wx >= w || *wy >= h) return;  // already outside
  // Steps to the first coordinate outside, which is -1 at the left and top but w or h at the right
  // and bottom, hence the added 1. At (1270, 300) in a 1280x720 window the right edge is nearest
  // with 10 steps, so x becomes 1280. Ties go to left, right, top, then bottom.
  int toLeft = *wx + 1, toRight = w - *wx, toTop = *wy + 1, toBottom = h - *wy;
  int nearest = std::min({toLeft, toRight, toTop, toBottom});
  if (nearest == toLeft)
    *wx = -1;
  else if (nearest == toRight)
    *wx = w;
  else if (nearest == toTop)
    *wy = -1;
  else
    *wy = h;
}
}  // namespace

bool GetCursorPos(HWND window, int* x, int* y) {
  if (!window) return false;
  // Works on copies, so the last seen position stays stored for the next call.
  int wx = window->cursorX, wy = window->cursorY;
  if (window->cursorLeft) PastNearestEdge(*window, &wx, &wy);
  WindowToScreen(*window, wx, wy, x, y);
  return true;
}

namespace {
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};
Borders BordersOf(SDL_Window* sdl) {
  Borders b;
  // Where the window system cannot tell the border sizes, they count as zero and the frame equals
  // the client area.
  if (SDL_GetWindowBordersSize(sdl, &b.top, &b.left, &b.bottom, &b.right) != 0) return Borders{};
  return b;
}
}  // namespace

Rect FrameRectOf(SDL_Window* sdl) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  Borders b = BordersOf(sdl);
  // SDL's position and size describe the client area, so the borders are added around it; right
  // and bottom lie one past the last pixel.
  return Rect{x - b.left, y - b.top, x + w + b.right, y + h + b.bottom};
}

void PlaceFrameOf(SDL_Window* sdl, int left, int top) {
  // The reverse of FrameRectOf: the caller gives the frame's corner, SDL wants the client area's.
  Borders b = BordersOf(sdl);
  SDL_SetWindowPosition(sdl, left + b.left, top + b.top);
}

Rect GetWindowRect(HWND window) {
  if (!window) return Rect{0, 0, 0, 0};
  return FrameRectOf(window->sdl);
}

FrameMetrics GetFrameMetrics(HWND window) {
  if (!window) return FrameMetrics{0, 0};
  Borders b = BordersOf(window->sdl);
  // The second number is what the top border has beyond the left one, such as 34 - 4 = 30, and
  // never negative.
  return FrameMetrics{b.left, b.top > b.left ? b.top - b.left : 0};
}

void SetWindowPos(HWND window, int left, int top, int clientWidth, int clientHeight) {
  if (!window) return;
  // A width or height of zero or less keeps the present size and only moves the window.
  if (clientWidth > 0 && clientHeight > 0) SDL_SetWindowSize(window->sdl, clientWidth, clientHeight);
  PlaceFrameOf(window->sdl, left, top);
}

void SetFullScreenWindow(HWND window, bool fullScreen) {
  if (!window) return;
  // The desktop variant keeps the display's current mode; the picture is scaled to fit instead.
  SDL_SetWindowFullscreen(window->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace platform
