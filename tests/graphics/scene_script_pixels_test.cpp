// A scene written in the script language, compiled and run by the interpreter against the
// program's own script host and draw effects, checked on the read-back back buffer at the end
// of its transitions: two characters on their standing points over the new background.
#include <gtest/gtest.h>

#include "graphics/scene_fixture.h"
#include "script/MOSceMain.h"
#include "shell/MOSysSave.h"
#include "shell/ShellScriptHost.h"
#include "support/cp932.h"

namespace {

constexpr uint32_t kDusk = 0xFF203070, kNight = 0xFF101020, kMira = 0xFFC04080, kRen = 0xFF40A060;

class SceneScript : public testsupport::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_sysSave.Live().Clear();
    g_drawEffect.SetSaveData(&g_sysSave.Live());
    WriteSolid("bgDusk", 1280, 720, kDusk);
    WriteSolid("bgNight", 1280, 720, kNight);
    WriteSolid("chMira", 100, 300, kMira);
    WriteSolid("chRen", 80, 200, kRen);
  }
  void TearDown() override {
    g_sysSave.Live().Clear();
    SceneTest::TearDown();
  }
  // Compiles and runs the source with the program's script host.
  void RunSource(const std::string& source) {
    folder_.Write("orvo_sce.txt", testsupport::Sjis(source));
    std::string game = platform::EnginePath(folder_.Path()) + "\\";
    sce_.SetGameFolder(game);
    ASSERT_TRUE(sce_.CompileScript("orvo_sce"));
    ASSERT_TRUE(sce_.LoadScript("orvo_sce", 0));
    sce_.SetHost(&g_scriptHost);
    sce_.RunScript();
  }
  MOSceMain sce_;
};

TEST_F(SceneScript, TransitionWithTwoCharactersEndsWithBothOnTheNewBackground) {
  RunSource(
      "CgFull bgDusk\nCgMidAuto 0 chMira\nEffect 1 320\n"
      "CgFull bgNight\nCgMidAuto 0 chMira\nCgMidAuto 4 chRen\nEffectNowait 1 320\n");
  // Half-way the old scene (dusk, Mira alone) and the new one mix.
  std::vector<uint8_t> middle = Frames(10);
  uint32_t sky = At(middle, 800, 100);
  EXPECT_NEAR(int(sky & 255), (0x70 + 0x20) / 2, 6) << std::hex << sky;
  EXPECT_TRUE(g_drawEffect.IsTransitionRunning());
  std::vector<uint8_t> end = Frames(16);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
  EXPECT_EQ(At(end, 800, 100), kNight);
  // Slot 0 stands at 160 (Mira, 100 wide), slot 4 at 1120 (Ren, 80 wide); tops at y 0.
  EXPECT_EQ(At(end, 111, 10), kMira);
  EXPECT_EQ(At(end, 209, 299), kMira);
  EXPECT_EQ(At(end, 109, 10), kNight);
  EXPECT_EQ(At(end, 1081, 199), kRen);
  EXPECT_EQ(At(end, 1159, 0), kRen);
  EXPECT_EQ(At(end, 1120, 201), kNight);
  EXPECT_EQ(At(end, 1160, 100), kNight);
  // What a loaded game needs to show the scene again.
  const LiveRecord& live = g_sysSave.Live();
  EXPECT_EQ(live.Background(), "bgNight");
  EXPECT_EQ(live.SlotName(0), "chMira");
  EXPECT_EQ(live.SlotName(4), "chRen");
  EXPECT_EQ(live.AnchorX(4), 1120);
}

}  // namespace
