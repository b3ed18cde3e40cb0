/*
 * Holds one input code, which Tick passes or swallows by the hold timer, and finds which screen
 * region a point falls in. Hit tests also store the point, which CursorMoved compares against.
 */
#include "shell/MOInputControl.h"

#include "shell/MOSysMain.h"

MOInputControl g_inputControl;

MOInputControl::MOInputControl(MOComTimer::Clock clock) : timer_(clock) {}

int32_t MOInputControl::GetCode() const {
  platform::HWND window = g_sysMain.GetWindow();
  return window != nullptr && platform::GetActiveWindow() == window ? code_ : 0;
}

void MOInputControl::ClearCode() {
  // The timer must be stopped first, while code_ still names the code it may be timing.
  timer_.StopIf(code_);
  code_ = 0;
}

void MOInputControl::Tick() {
  timer_.Update();
  // With no code the filter is not run, so the timer keeps going between repeats of a held key.
  if (code_ != 0 && code_ != kInputDrag) RepeatFilter(code_);
}

// A code held from 0 ms acts at once, is swallowed until 400 ms have passed, then gets through
// about every 150 ms.
void MOInputControl::RepeatFilter(int32_t code) {
  constexpr uint32_t kFirstRepeatMs = 400, kRepeatMs = 150;
  constexpr int32_t kControlKey = platform::VK_CONTROL;
  switch (timer_.Check(code)) {
    case 0:  // a new code: act on it now, hold the next repeat back
      timer_.Start(code, kFirstRepeatMs);
      break;
    case 1:  // a repeat inside the limit is swallowed; Ctrl acts on every frame (skipping)
      if (code != kControlKey) code_ = 0;
      break;
    default:  // the limit has passed: this repeat gets through
      timer_.Start(code, kRepeatMs);
      break;
  }
}

int32_t MOInputControl::HitTest(platform::HWND window) {
  int x = -1, y = -1;
  platform::GetCursorPos(window, &x, &y);
  return HitTestAt(x, y);
}

int32_t MOInputControl::HitTestAt(int32_t x, int32_t y) {
  cursorX_ = x;
  cursorY_ = y;
  for (int32_t priority : {kPriorityRegionYes, kPriorityRegionNo})
    if (RegionHit(priority, x, y)) return priority;
  // Where regions overlap, the lowest index wins.
  for (int32_t i = 0; i < kRegionCount; ++i)
    if (RegionHit(i, x, y)) return i;
  return -1;
}

bool MOInputControl::CursorMoved(platform::HWND window) const {
  int x = -1, y = -1;
  platform::GetCursorPos(window, &x, &y);
  return x != cursorX_ || y != cursorY_;
}

void MOInputControl::ResetCursor() {
  // A cursor at any other point than (-1, -1) now counts as moved.
  cursorX_ = -1;
  cursorY_ = -1;
}

void MOInputControl::SetRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (index < 0 || index >= kRegionCount) return;
  regions_[index] = Region{x, y, width, height, 1, 0};
}

void MOInputControl::DisableRegion(int32_t index) {
  if (index >= 0 && index < kRegionCount) regions_[index].enabled = 0;
}

bool MOInputControl::RegionHit(int32_t index, int32_t x, int32_t y) const {
  const Region& r = regions_[index];
  // The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14.
  return r.enabled == 1 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
