#pragma once
// The control table's view of the input: its regions are the input control's hit regions,
// a drag is the input code 277, and the cursor is the game window's, in game-screen
// coordinates (the platform maps it back through the letterbox of full screen).
#include "graphics/UIInputPort.h"
#include "platform/window.h"
#include "shell/MOInputControl.h"

class UserInterfaceInput : public UIInputPort {
 public:
  UserInterfaceInput(MOInputControl& input, platform::HWND window) : input_(input), window_(window) {}

  void SetRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) override {
    input_.SetRegion(index, x, y, width, height);
  }
  void DisableRegion(int32_t index) override { input_.DisableRegion(index); }
  bool IsDragging() const override { return input_.IsCode(kInputDrag); }
  bool CursorPosition(int32_t* x, int32_t* y) const override {
    int cx = 0, cy = 0;
    if (!platform::GetCursorPos(window_, &cx, &cy)) return false;
    *x = cx, *y = cy;
    return true;
  }

 private:
  MOInputControl& input_;
  platform::HWND window_;
};
