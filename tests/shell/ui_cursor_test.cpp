// The controls' input side under the real cursor of a game window whose picture is scaled and
// letterboxed (as in full screen): the window's pointer maps back to game-screen pixels, so
// hit tests and drags land where the player sees the control.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"
#include "platform/window/sdl_window.h"
#include "shell/MOInputControl.h"
#include "shell/UserInterfaceInput.h"

namespace {

class UICursor : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
    window_ = platform::CreateGameWindow("test", 1280, 720, nullptr);
    ASSERT_NE(window_, nullptr);
    platform::ShowWindow(window_);
    // 1920 x 1200: the game at 1.5 times its size with bars of 60 pixels above and below.
    SDL_SetWindowSize(platform::SdlWindowOf(window_), 1920, 1200);
    Pump();
  }
  void TearDown() override { platform::ShutdownVideo(); }
  static void Pump() {
    platform::MSG message;
    while (platform::PeekMessage(&message, true)) {
    }
  }
  // The pointer moves to a window pixel.
  void MoveTo(int wx, int wy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(platform::SdlWindowOf(window_));
    event.motion.x = wx;
    event.motion.y = wy;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
  }
  platform::HWND window_ = nullptr;
};

TEST_F(UICursor, RegionsAndTheCursorMapThroughTheLetterbox) {
  MOInputControl input;
  UserInterfaceInput port(input, window_);
  // The region a 100 x 40 control at (400, 300) sets.
  port.SetRegion(3, 400, 300, 100, 40);

  struct Case {
    int wx, wy;  // window pixel
    int32_t hit;
  };
  const Case cases[] = {
      {600, 510, 3},   // game (400, 300): the region's corner
      {748, 568, 3},   // game (498, 338)
      {748, 571, -1},  // game (498, 340)
      {599, 510, -1},  // game (399, 300)
      {600, 509, -1},  // game (400, 299)
      {900, 30, -1},   // in the bar above the picture
  };
  for (const Case& c : cases) {
    MoveTo(c.wx, c.wy);
    EXPECT_EQ(input.HitTest(window_), c.hit) << "window " << c.wx << "," << c.wy;
  }
  int32_t x = 0, y = 0;
  MoveTo(963, 600);
  ASSERT_TRUE(port.CursorPosition(&x, &y));
  EXPECT_EQ((std::vector<int32_t>{x, y}), (std::vector<int32_t>{642, 360}));
}

}  // namespace
