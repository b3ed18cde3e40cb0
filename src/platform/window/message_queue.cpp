// The message queue: window-system events become Windows-style messages for the window
// procedure; other threads post messages into the same queue.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>

#include "platform/window/automation.h"
#include "platform/window/keys.h"
#include "platform/window/sdl_window.h"

namespace platform {

namespace {

std::mutex queueMutex;
std::deque<MSG> queue;
// Held keys by virtual-key code, as the key events have reported them.
std::array<std::atomic<bool>, 256> keysHeld{};
OtherWindowEvents otherWindowEvents = nullptr;

void Enqueue(const MSG& message) {
  std::lock_guard lock(queueMutex);
  queue.push_back(message);
}

WPARAM HeldButtons(uint32_t sdlButtons) {
  WPARAM held = 0;
  if (sdlButtons & SDL_BUTTON_LMASK) held |= MK_LBUTTON;
  if (sdlButtons & SDL_BUTTON_RMASK) held |= MK_RBUTTON;
  if (sdlButtons & SDL_BUTTON_MMASK) held |= MK_MBUTTON;
  return held;
}

LPARAM ScreenPoint(const Window& window, int wx, int wy) {
  int sx = 0, sy = 0;
  WindowToScreen(window, wx, wy, &sx, &sy);
  return MakePointParam(sx, sy);
}

uint32_t ButtonMessage(uint8_t button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

// The cursor is where a mouse event puts it: inside the window, or outside while a held
// button keeps the mouse with the window.
LPARAM CursorPoint(Window& window, int wx, int wy) {
  window.cursorX = wx;
  window.cursorY = wy;
  window.cursorLeft = false;
  return ScreenPoint(window, wx, wy);
}

bool IsMenuKey(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT || key == SDLK_F10; }

// Alt, F10 and keys pressed with Alt are system keys on Windows: their presses never reach
// the game as WM_KEYDOWN, and the menu they would open is swallowed by the game. A key let go
// while Alt is held still ends its press, so that nothing it pressed stays current.
bool IsDeliveredKey(const SDL_KeyboardEvent& key) {
  if (IsMenuKey(key.keysym.sym)) return false;
  return key.type == SDL_KEYUP || (key.keysym.mod & KMOD_ALT) == 0;
}

// The wheel turn in WHEEL_DELTA units. Touchpads and smooth scrolling report turns of a
// fraction of a notch (the whole notches then read 0): the fraction keeps its direction.
int WheelTurn(const SDL_MouseWheelEvent& wheel) {
  float notches = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  long delta = std::lround(static_cast<double>(notches) * WHEEL_DELTA);
  if (delta == 0 && notches != 0.0f) delta = notches > 0 ? 1 : -1;
  return static_cast<int>(std::clamp(delta, -32768L, 32767L));
}

void Translate(const SDL_Event& event, Window& window) {
  HWND hwnd = &window;
  switch (event.type) {
    case SDL_QUIT:  // SIGINT, SIGTERM, or the session asking the program to end
      Enqueue(MSG{hwnd, WM_CLOSE, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Enqueue(MSG{hwnd, WM_CLOSE, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) window.active = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) window.active = false;
      if (event.window.event == SDL_WINDOWEVENT_ENTER) window.cursorLeft = false;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) window.cursorLeft = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Enqueue(MSG{hwnd, WM_PAINT, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESTORED)
        window.needsRepaint = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKeyOf(event.key.keysym.sym);
      if (vk == 0) break;
      // Held keys follow every key event, system keys too, as the keyboard does.
      keysHeld[static_cast<size_t>(vk) & 0xFF] = event.type == SDL_KEYDOWN;
      if (!IsDeliveredKey(event.key)) break;
      // Keyboard auto-repeat arrives as further key-down events, as on Windows.
      Enqueue(MSG{hwnd, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), 0});
      break;
    }
    case SDL_MOUSEMOTION:
      Enqueue(MSG{hwnd, WM_MOUSEMOVE, HeldButtons(event.motion.state),
                  CursorPoint(window, event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32_t message = ButtonMessage(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      if (message == 0) break;
      Enqueue(MSG{hwnd, message, HeldButtons(SDL_GetMouseState(nullptr, nullptr)),
                  CursorPoint(window, event.button.x, event.button.y)});
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Sideways scrolling is a different message on Windows, which the game ignores.
      int delta = WheelTurn(event.wheel);
      if (delta == 0 && (event.wheel.x != 0 || event.wheel.preciseX != 0.0f)) break;
      WPARAM wParam = static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
      Enqueue(MSG{hwnd, WM_MOUSEWHEEL, wParam, ScreenPoint(window, window.cursorX, window.cursorY)});
      break;
    }
    default:
      break;
  }
}

void PumpWindowSystem() {
  Window* window = GameWindow();
  if (window == nullptr) return;
  RunDueAutomation(*window);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (otherWindowEvents != nullptr && otherWindowEvents(event)) continue;
    if (!window->destroyed) Translate(event, *window);
  }
}

}  // namespace

void SetOtherWindowEvents(OtherWindowEvents handler) { otherWindowEvents = handler; }

bool PeekMessage(MSG* message, bool remove) {
  PumpWindowSystem();
  std::lock_guard lock(queueMutex);
  if (queue.empty()) return false;
  *message = queue.front();
  if (remove) queue.pop_front();
  return true;
}

LRESULT DispatchMessage(const MSG& message) {
  HWND window = message.hwnd;
  if (window == nullptr || window->destroyed || window->procedure == nullptr) return 0;
  return window->procedure(window, message.message, message.wParam, message.lParam);
}

bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return false;
  Enqueue(MSG{window, message, wParam, lParam});
  return true;
}

LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) DestroyWindow(window);
  return 0;
}

bool IsKeyHeld(int virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 && keysHeld[static_cast<size_t>(virtualKey)];
}

}  // namespace platform
