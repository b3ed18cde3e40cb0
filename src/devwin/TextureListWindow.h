#pragma once
// The texture list: the texture slots in use, refreshed every frame, and OK to close it.
#include "platform/devui.h"

class TextureListWindow {
 public:
  static constexpr int kWidth = 315, kHeight = 393;

  void Attach(platform::DevWindow* window) { window_ = window; }
  void Detach() { window_ = nullptr; }
  bool IsAttached() const { return window_ != nullptr; }
  // One frame; true when OK was pressed (the window is to close).
  bool Draw();

 private:
  platform::DevWindow* window_ = nullptr;
};
