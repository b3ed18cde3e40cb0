#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOUserInterface.h"
#include "platform/host.h"
#include "platform/window/sdl_window.h"
#include "platform_gfx/gl_guard.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "stages/StageTable.h"

namespace {

// Window and full screen on the off-screen display (a 1920 x 1080 desktop).
TEST(ScreenMode, FullScreenAndBackToACentredWindow) {
  if (const char* reason = testsupport::OpenGLSkipReason()) GTEST_SKIP() << reason;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
  MOSysMain& sys = g_sysMain;
  sys.Initialize("", CreateStage);
  ASSERT_TRUE(g_userInterface.CheckDisplay(sys.GetTitle()));
  EXPECT_TRUE(g_userInterface.IsFullScreenModeAvailable());
  platform::HWND window = platform::CreateGameWindow(sys.GetTitle(), 1280, 720, nullptr);
  ASSERT_NE(window, nullptr);
  sys.SetWindow(window);
  ASSERT_EQ(g_graSystem.Init(window, 0, 1280, 720), 0) << g_graSystem.GetInitError();
  sys.ApplyScreenMode(false);
  platform::Rect rect = platform::GetWindowRect(window);
  EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}),
            (std::vector<int>{320, 180, 1600, 900}));

  sys.SetFullScreen(false);
  EXPECT_EQ(g_sysConfig.Record().ScreenMode(), 1) << "the settings hold the choice";
  EXPECT_EQ(g_userInterface.GetDisplayState(), 1);
  // The switch was covered in black, and the cover fades out again after the reset.
  const LayerInfo* cover = g_layerControl.GetLayer(2197);
  EXPECT_TRUE(cover->inUse);
  EXPECT_EQ(cover->group, 106);
  EXPECT_TRUE(cover->flags & LF_FADE_OUT);
  EXPECT_FALSE(g_graSystem.GetPresentParameters()->windowed);
  // Full screen is the desktop-sized window the picture is scaled into; the display mode of
  // the desktop stays as it is.
  uint32_t flags = SDL_GetWindowFlags(platform::SdlWindowOf(window));
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP});
  sys.SetFullScreen(false);  // already full screen: nothing changes
  EXPECT_EQ(g_userInterface.GetDisplayState(), 1);

  sys.SetWindowed(false);
  EXPECT_EQ(g_sysConfig.Record().ScreenMode(), 0);
  EXPECT_TRUE(g_graSystem.GetPresentParameters()->windowed);
  EXPECT_EQ(SDL_GetWindowFlags(platform::SdlWindowOf(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  rect = platform::GetWindowRect(window);
  EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}),
            (std::vector<int>{320, 180, 1600, 900}));
  int w = 0, h = 0;
  g_graSystem.GetDevice()->ReadBackBuffer(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);

  sys.Shutdown();
  g_layerControl.Reset();
  g_graSystem.Release();
  platform::ShutdownVideo();
}

}  // namespace
