#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/window.h"
#include "shell/MOInputControl.h"

namespace {

uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

// Holds a key: the keyboard repeats it every repeatMs, the game runs a frame every 16 ms
// (stage OnInput stores each press, Tick runs in the stage's step). Returns the frame times
// at which the stage saw the code.
std::vector<uint32_t> HoldKey(MOInputControl& input, int32_t code, uint32_t repeatMs, uint32_t durationMs) {
  std::vector<uint32_t> seen;
  uint32_t nextPress = fakeNow;
  uint32_t end = fakeNow + durationMs;
  for (; fakeNow < end; fakeNow += 16) {
    while (nextPress <= fakeNow) {
      input.SetCode(code);
      nextPress += repeatMs;
    }
    input.Tick();
    if (input.IsCode(code)) seen.push_back(fakeNow);
  }
  return seen;
}

TEST(InputThrottle, HeldKeyActsAtOnceThenAfter400ThenEvery150) {
  fakeNow = 1000;
  MOInputControl input(FakeClock);
  std::vector<uint32_t> seen = HoldKey(input, 40, 33, 1500);
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen[0], 1000u);
  EXPECT_GE(seen[1] - seen[0], 400u);
  EXPECT_LT(seen[1] - seen[0], 400u + 33u + 16u);
  for (size_t i = 2; i < seen.size(); ++i) {
    EXPECT_GE(seen[i] - seen[i - 1], 150u) << "repeat " << i;
    EXPECT_LT(seen[i] - seen[i - 1], 150u + 33u + 16u) << "repeat " << i;
  }
}

TEST(InputThrottle, ReleaseStopsTheTimerOfTheCurrentCode) {
  fakeNow = 1000;
  MOInputControl input(FakeClock);
  for (int tap = 0; tap < 3; ++tap) {
    input.SetCode(13);  // press: the stage acts on it in this frame
    input.Tick();
    EXPECT_TRUE(input.IsCode(13)) << "tap " << tap;
    input.ClearCode();  // released while still current: the next press acts at once
    EXPECT_TRUE(input.IsCode(0));
    fakeNow += 16;
  }
}

TEST(InputThrottle, CtrlAndDragAreNeverSwallowed) {
  for (int32_t code : {17, kInputDrag}) {
    fakeNow = 5000;
    MOInputControl input(FakeClock);
    input.SetCode(code);  // one press (or one cursor move), then only frames
    for (int frame = 0; frame < 60; ++frame, fakeNow += 16) {
      input.Tick();
      ASSERT_TRUE(input.IsCode(code)) << "code " << code << " swallowed at frame " << frame;
    }
  }
}

TEST(InputThrottle, AnotherKeyInsideTheLimitActsAtOnce) {
  fakeNow = 100;
  MOInputControl input(FakeClock);
  input.SetCode(38);
  input.Tick();
  fakeNow += 16;
  input.SetCode(40);  // a different key while the up-arrow timer runs
  input.Tick();
  EXPECT_TRUE(input.IsCode(40));
}

TEST(HitTest, PriorityRegionsFirstThenLowestIndex) {
  MOInputControl input;
  input.SetRegion(10, 0, 0, 100, 100);
  input.SetRegion(5, 50, 50, 100, 100);
  input.SetRegion(257, 40, 40, 20, 20);
  input.SetRegion(256, 45, 45, 10, 10);
  input.SetRegion(300, 500, 500, 10, 10);
  input.DisableRegion(300);
  struct Case {
    int x, y, expected;
  };
  const Case cases[] = {
      {47, 47, 256},  // 256 over 257, 10 and 5
      {41, 41, 257},  // 257 over 10
      {54, 54, 256}, {55, 55, 257},  // right/bottom edges are outside
      {60, 60, 5},
      {70, 70, 5},    // 5 and 10 overlap: the lower index
      {10, 10, 10},   {99, 0, 10}, {100, 0, -1},
      {505, 505, -1},  // disabled
      {-1, -1, -1},    // outside the client area
  };
  for (const Case& c : cases) EXPECT_EQ(input.HitTestAt(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

// A button that fills the whole screen is not hovered by a cursor that is not over the game
// window (the window system's side of leaving is in the window tests).
TEST(HitTest, ACursorOutsideTheWindowHitsNothing) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
  platform::HWND window = platform::CreateGameWindow("input test", 1280, 720, nullptr);
  ASSERT_NE(window, nullptr);
  platform::ShowWindow(window);
  MOInputControl input;
  input.SetRegion(3, 0, 0, 1280, 720);
  EXPECT_EQ(input.HitTest(window), -1);
  EXPECT_FALSE(input.CursorMoved(window));
  platform::ShutdownVideo();
}

}  // namespace
