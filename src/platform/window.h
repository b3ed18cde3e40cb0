#pragma once
// The game window and its message queue, shaped like the Windows ones the engine was built
// on: input arrives as messages with Windows ids (virtual-key codes in WM_KEYDOWN, client
// coordinates in mouse messages) that the main loop peeks and dispatches to the window
// procedure. Mouse coordinates are those of the 1280 x 720 game screen, whatever the size of
// the window the picture is scaled into.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Window;  // opaque
using HWND = Window*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WNDPROC = LRESULT (*)(HWND, uint32_t message, WPARAM, LPARAM);

constexpr uint32_t WM_DESTROY = 0x0002, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_KEYDOWN = 0x0100,
                   WM_KEYUP = 0x0101, WM_SYSCOMMAND = 0x0112, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
                   WM_LBUTTONUP = 0x0202, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
                   WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A,
                   MM_MCINOTIFY = 0x03B9, WM_APP = 0x8000;
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_MBUTTON = 0x0010;
constexpr WPARAM SC_KEYMENU = 0xF100, SC_CLOSE = 0xF060;
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes the engine and the key table use.
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
              VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
              VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F12 = 0x7B;

struct MSG {
  HWND hwnd;
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
};

// Packs and unpacks client coordinates and wheel deltas as Windows does.
constexpr LPARAM MakePointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int PointX(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int PointY(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }
constexpr int WheelDelta(WPARAM w) { return static_cast<int16_t>((w >> 16) & 0xFFFF); }

// Starts the display; false with a reason when there is none.
bool InitVideo(std::string* error);
// Ends the display at process end (after the window and the graphics device are gone).
void ShutdownVideo();

// Creates the (hidden) game window with a client area of the given size. The title is CP932.
// Null on failure.
HWND CreateGameWindow(std::string_view titleCp932, int clientWidth, int clientHeight, WNDPROC procedure);
// Shows the window and gives it the keyboard; input-method composition stays off.
void ShowWindow(HWND window);
// Sends WM_DESTROY to the procedure (once) and hides the window. The window stays valid
// until ShutdownVideo, so tear-down can still release what was made on it.
void DestroyWindow(HWND window);

// Takes the next message (first turning waiting window-system events into messages); with
// remove false the message stays queued. False when none is waiting.
bool PeekMessage(MSG* message, bool remove);
LRESULT DispatchMessage(const MSG& message);
// Queues a message for the window; safe from any thread.
bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Whether the key (virtual-key code) is held, as the key events taken so far report it (Alt
// and the keys pressed with it included, though they give no messages).
bool IsKeyHeld(int virtualKey);
// Default handling: WM_CLOSE and SC_CLOSE destroy the window; everything else gives 0.
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// The window that has the keyboard, or null.
HWND GetActiveWindow();
// Cursor position in game-screen coordinates (may lie outside 0..1279, 0..719). A cursor that
// has left the window, or has not been over it yet, lies outside the game screen.
bool GetCursorPos(HWND window, int* x, int* y);

// Outer frame rectangle in desktop pixels (frame and caption included).
struct Rect {
  int left, top, right, bottom;
};
Rect GetWindowRect(HWND window);
// Frame sizes of the window system: the side frame and the caption above the client area.
struct FrameMetrics {
  int frame, caption;
};
FrameMetrics GetFrameMetrics(HWND window);
// Moves the outer frame to left/top; a size of 0 keeps the current client size.
void SetWindowPos(HWND window, int left, int top, int clientWidth = 0, int clientHeight = 0);
// Switches between a normal window and desktop full screen.
void SetFullScreenWindow(HWND window, bool fullScreen);

// Where the game screen lands inside a client area of the given size: scaled to fit with
// its aspect kept, centred (letterboxed).
struct Viewport {
  int x, y, width, height;
};
Viewport FitScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight);

// Automated runs (MIRAVELL_AUTOMATION): a line "until WHAT N [KEY]" holds the lines after it
// until the engine's answer for (WHAT, N) is true (pressing KEY meanwhile), for at most two
// minutes; a line that gives up is traced as "automation gave up: LINE" and the run goes on.
// Without an answer the line is skipped.
using AutomationCondition = bool (*)(const std::string& what, int value);
void SetAutomationCondition(AutomationCondition condition);

}  // namespace platform
