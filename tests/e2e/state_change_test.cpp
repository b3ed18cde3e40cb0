// A state change through the engine's own frame routine, in this process: the engine
// program offers no way yet to ask for one from outside (the screens that do are not built),
// so the test drives MOSysMain with the real window, device and frame timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "platform_gfx/gl_guard.h"
#include "shell/MOSysMain.h"
#include "stages/StageTable.h"

namespace {

uint32_t frameClock = 100000;
uint32_t FrameClock() { return frameClock; }

// A screen that draws nothing of its own, in place of the logo, so the picture under the fade
// is the test's alone.
struct BlankStage : MOStage {
  void Create() override {}
  bool Step() override { return false; }
};

uint32_t CentrePixel(platform::GraphicsDevice* device) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = device->ReadBackBuffer(&w, &h);
  const uint8_t* p = pixels.data() + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

TEST(StateChange, FadesTheScreenToBlackOver200MsThenTheNewStageGetsItsReturnCode) {
  if (const char* reason = testsupport::OpenGLSkipReason()) GTEST_SKIP() << reason;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  ASSERT_TRUE(platform::InitVideo(&error)) << error;
  MOSysMain& sys = g_sysMain;
  sys.Initialize("", CreateStage);
  sys.SetStage(kStateLogo, std::make_unique<BlankStage>());
  platform::HWND window = platform::CreateGameWindow("state change", 1280, 720, MOSysMain::WindowProcedure);
  ASSERT_NE(window, nullptr);
  sys.SetWindow(window);
  // The frames run on a clock that moves one 60 Hz frame per frame, so how many frames the
  // fade takes does not depend on how busy the machine is.
  SetGraphicsClock(&FrameClock);
  ASSERT_EQ(g_graSystem.Init(window, 0, 1280, 720), 0) << g_graSystem.GetInitError();

  g_layerControl.Reset();
  // A white picture on screen, in the background group that a state change leaves alone.
  LayerInfo white{};
  white.id = 500;
  white.group = 105;
  white.width = 1280;
  white.height = 720;
  white.visible = 1;
  white.red = white.green = white.blue = white.alphaByte = 255;
  g_layerControl.SetLayer(white);
  ASSERT_TRUE(sys.RunFrame());
  EXPECT_EQ(CentrePixel(g_graSystem.GetDevice()), 0xFFFFFFu);

  // Leaving the play screen for the title: the title's return code names the play screen.
  sys.RequestStateChange(kStateTitle, kStatePlay, false);
  std::vector<uint32_t> greys;
  int frames = 0;
  while (sys.GetState() == kStateLogo && frames < 200) {
    frameClock += 17;
    ASSERT_TRUE(sys.RunFrame());
    greys.push_back(CentrePixel(g_graSystem.GetDevice()) & 0xFF);
    ++frames;
  }
  ASSERT_EQ(sys.GetState(), kStateTitle);
  // The call that changed the state drew the last black frame, applied the change and ran
  // the new stage's first frame, in which the cover is gone.
  ASSERT_GT(greys.size(), 3u) << "the screen darkens over several frames";
  EXPECT_EQ(greys.back(), 255u);
  greys.pop_back();
  EXPECT_EQ(greys.back(), 0u) << "the screen is black at the end of the fade";
  for (size_t i = 1; i < greys.size(); ++i) EXPECT_LE(greys[i], greys[i - 1]) << "frame " << i;
  EXPECT_TRUE(std::any_of(greys.begin(), greys.end(), [](uint32_t g) { return g > 0 && g < 255; }))
      << "grey between white and black on the way";
  EXPECT_EQ(sys.GetStage(kStateTitle)->GetReturnCode(), kStatePlay);
  EXPECT_FALSE(g_layerControl.GetLayer(kStateChangeCoverLayer)->inUse) << "the cover is gone";

  SetGraphicsClock(nullptr);
  g_layerControl.Reset();
  g_graSystem.Release();
  platform::DestroyWindow(window);
  sys.Shutdown();
  platform::ShutdownVideo();
}

}  // namespace
