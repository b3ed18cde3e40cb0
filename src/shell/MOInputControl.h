#pragma once
// The current input between the window procedure and the screens, with the held-key
// throttle (first repeat after 400 ms, then one every 150 ms) and the screens' hit regions.
#include <array>
#include <cstdint>

#include "platform/window.h"
#include "shell/MOComTimer.h"

// Input codes besides the virtual-key codes.
constexpr int32_t kInputLeftClick = 1, kInputRightClick = 2, kInputWheelUp = 275, kInputWheelDown = 276,
                  kInputDrag = 277;

class MOInputControl {
 public:
  static constexpr int32_t kRegionCount = 850;
  // Regions looked at before all others (the message box's yes and no).
  static constexpr int32_t kPriorityRegionYes = 256, kPriorityRegionNo = 257;

  explicit MOInputControl(MOComTimer::Clock clock = nullptr);
  virtual ~MOInputControl() = default;

  void SetCode(int32_t code) { code_ = code; }
  bool IsCode(int32_t code) const { return code_ == code; }
  // The current code while the game window is the active window, else 0.
  int32_t GetCode() const;
  bool HasCode() const { return GetCode() != 0; }
  // Stops the hold timer for the current code and clears it (key or button released).
  void ClearCode();
  // Once per frame: advances the hold timer and throttles a held code (drags excepted).
  void Tick();
  void RepeatFilter(int32_t code);

  // The region under the cursor (-1 for none); remembers the cursor position.
  int32_t HitTest(platform::HWND window);
  // The region at a point of the game screen (-1 for none); remembers the point.
  int32_t HitTestAt(int32_t x, int32_t y);
  // True when the cursor is not where the last hit test saw it.
  bool CursorMoved(platform::HWND window) const;
  void ResetCursor();

  void SetRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
  void DisableRegion(int32_t index);
  // Every region goes (a screen about to set its own).
  void ClearRegions() { regions_.fill(Region{}); }

 private:
  struct Region {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t enabled = 0;
    int32_t state = 0;
  };
  bool RegionHit(int32_t index, int32_t x, int32_t y) const;

  MOComTimer timer_;
  int32_t code_ = 0;
  std::array<Region, kRegionCount> regions_{};
  int32_t cursorX_ = -1, cursorY_ = -1;
};

extern MOInputControl g_inputControl;
