#pragma once
// What the control table needs from the input side: the hit regions it keeps in step with
// its controls, whether the left button is dragging, and where the cursor is. The shell's
// input control stands behind it in the game; tests put a fake there.
#include <cstdint>

class UIInputPort {
 public:
  virtual ~UIInputPort() = default;
  // The region of this index (the control's id) becomes the rectangle, enabled.
  virtual void SetRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void DisableRegion(int32_t index) = 0;
  // True while the current input is a drag with the left button.
  virtual bool IsDragging() const = 0;
  // The cursor in game-screen coordinates (through the letterbox in full screen); false when
  // there is no window to ask.
  virtual bool CursorPosition(int32_t* x, int32_t* y) const = 0;
};
