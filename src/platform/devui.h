#pragma once
// Developer windows: modeless windows of their own beside the game window for the scenario
// writers' tools. The engine opens one at a position with a caption and a client size, and
// draws its contents once a frame between BeginDevFrame and EndDevFrame, placing controls
// at client pixels; a button reports its press, an edit field its text, and the window that
// it has been asked to close (its own close button or the window manager). Texts are the
// engine's CP932 and are drawn with the "ＭＳ ゴシック" face of the platform font list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace platform {

struct DevWindow;  // opaque

struct DevRect {
  int x, y, width, height;
};
enum class DevAlign { kLeft, kCentre, kRight };

// Opens a shown window whose outer frame's top-left corner is at left, top. tag names the
// window in automated runs and traces (ASCII). Null when it cannot be made.
DevWindow* OpenDevWindow(std::string_view tag, std::string_view captionCp932, int left, int top, int clientWidth,
                         int clientHeight);
void CloseDevWindow(DevWindow* window);
// Outer frame rectangle in desktop pixels.
Rect GetDevWindowRect(DevWindow* window);
// Moves the outer frame's top-left corner; the size stays.
void MoveDevWindow(DevWindow* window, int left, int top);
void ResizeDevWindow(DevWindow* window, int clientWidth, int clientHeight);
void GetDevClientSize(DevWindow* window, int* width, int* height);
// True once the window has been asked to close; it stays open until CloseDevWindow.
bool DevCloseRequested(DevWindow* window);

// One frame of a window: the controls between the two calls draw into it.
void BeginDevFrame(DevWindow* window);
void EndDevFrame(DevWindow* window);

// Controls of the frame being drawn. ids tell the controls apart within a window.
// A static text; onWhite stands it on a white field.
void DevLabel(int id, DevRect rect, std::string_view textCp932, DevAlign align = DevAlign::kLeft,
              bool onWhite = false);
// A push button; true in the frame it was pressed.
bool DevButton(int id, DevRect rect, std::string_view labelCp932);
// A one-line edit field showing and changing textCp932; takeFocus asks for the keyboard for
// it, with its text selected. True while it has the keyboard.
bool DevEdit(int id, DevRect rect, std::string* textCp932, bool takeFocus);
// A framed group with its caption at the top left.
void DevGroupBox(DevRect rect, std::string_view captionCp932);
// A list box of lines, scrolled by the user.
void DevListBox(int id, DevRect rect, const std::vector<std::string>& linesCp932);
// A left click of this frame in the client area that no control took: its client position.
bool DevTakeClick(int* x, int* y);
// The dialog's Cancel command: Escape pressed in the window since its last frame.
bool DevTakeCancel();

// The client pixels of the next frame drawn, as R, G, B, A rows from the top: request,
// draw a frame, then take. False when no frame was drawn since the request.
void RequestDevCapture(DevWindow* window);
bool TakeDevCapture(DevWindow* window, std::vector<uint8_t>* rgba, int* width, int* height);

}  // namespace platform
