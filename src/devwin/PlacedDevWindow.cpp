/*
 * Opens a developer window at its stored or default place and hands its last position back to
 * g_sysMain when it closes. Opening an open window or closing a closed one does nothing.
 */
#include "devwin/PlacedDevWindow.h"

#include <string>

#include "platform/host.h"
#include "shell/MOSysMain.h"

bool PlacedDevWindow::Open(std::string_view captionCp932, int clientWidth, int clientHeight, int defaultLeft,
                           int defaultTop) {
  if (window_ != nullptr) return true;
  int32_t left = defaultLeft, top = defaultTop;
  // Both values are set again, so nothing a failed read left in them is used.
  if (!g_sysMain.ReadStoredPosition(key_, &left, &top)) {
    left = defaultLeft;
    top = defaultTop;
  }
  window_ = platform::OpenDevWindow(tag_, captionCp932, left, top, clientWidth, clientHeight);
  if (window_ == nullptr) return false;
  platform::Rect rect = platform::GetDevWindowRect(window_);
  platform::Trace(std::string("devwindow ") + tag_ + " " + std::to_string(rect.left) + " " + std::to_string(rect.top));
  return true;
}

void PlacedDevWindow::Close() {
  if (window_ == nullptr) return;
  // The place is read while the window still exists.
  platform::Rect rect = platform::GetDevWindowRect(window_);
  g_sysMain.AppendWindowPosition(key_, rect.left, rect.top);
  platform::CloseDevWindow(window_);
  window_ = nullptr;
  platform::Trace(std::string("devclose ") + tag_);
}
