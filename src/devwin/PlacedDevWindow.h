#pragma once
// A developer window that keeps its place in "DebugWindowSetting.ini": it opens where its two
// lines put it (or at its default place), and closing it appends its lines to the shared
// position text, which is then written whole.
#include <string_view>

#include "platform/devui.h"

class PlacedDevWindow {
 public:
  PlacedDevWindow(const char* tag, const char* key) : tag_(tag), key_(key) {}
  PlacedDevWindow(const PlacedDevWindow&) = delete;
  PlacedDevWindow& operator=(const PlacedDevWindow&) = delete;

  // Opens at the stored place, or at defaultLeft, defaultTop when the file cannot be read or
  // holds no line for the key. False when the window could not be made.
  bool Open(std::string_view captionCp932, int clientWidth, int clientHeight, int defaultLeft, int defaultTop);
  // Appends the position, writes the file, closes.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  platform::DevWindow* Get() const { return window_; }
  const char* Tag() const { return tag_; }

 private:
  const char* tag_;
  const char* key_;
  platform::DevWindow* window_ = nullptr;
};
