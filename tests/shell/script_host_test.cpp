// The script engine through the shell's real host: the commands reach the real
// sprite-sheet animations and the real state change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "script/CompileLog.h"
#include "script/MOSceMain.h"
#include "script/ScriptCompiler.h"
#include "shell/MOSysMain.h"
#include "stages/StageTable.h"
#include "shell/MOSysSave.h"
#include "shell/ShellScriptHost.h"

namespace {

std::vector<uint8_t> Compile(const std::string& source) {
  script::CompileLog log;
  script::ScriptHooks hooks;
  script::ScriptCompiler compiler(log, hooks, nullptr, nullptr);
  EXPECT_TRUE(compiler.Compile(reinterpret_cast<const uint8_t*>(source.data()), static_cast<uint32_t>(source.size())))
      << source;
  return compiler.Image();
}

class ScriptThroughShell : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_textureControl.SetMessageBoxHook([](const std::string&, const std::string&, uint32_t) {});
    g_sysMain.Initialize("", CreateStage);
    g_sysAnime.AddAnimeDef(OneCellAnime("SkipAnime", 126, 36));
  }
  void TearDown() override {
    g_sysMain.Shutdown();
    g_sysSave.Live().SetMemoryReplay(0);
    g_textureControl.SetMessageBoxHook(nullptr);
    LayerFixture::TearDown();
  }
  // Runs the source on a script engine whose host is the shell's.
  static void Run(const std::string& source) {
    MOSceMain sce;
    ASSERT_TRUE(sce.SetImage(Compile(source)));
    sce.SetHost(&g_scriptHost);
    sce.RunScript();
  }
};

// Going back to the title, Program 2 and the end of a replayed video stop the skip/auto
// indicator in slot 90 (its layer goes) as they ask for the state change.
TEST_F(ScriptThroughShell, LeavingThePlayScreenStopsTheIndicatorInSlot90) {
  struct Case {
    const char* source;
    int32_t memoryReplay;
  };
  for (const Case& c : {Case{"Program 0 0", 0}, Case{"Program 2 0", 0}, Case{"VideoEnd", 1}}) {
    SCOPED_TRACE(c.source);
    g_sysAnime.StartAnime("SkipAnime", 105, 654, 126, 36, kIndicatorAnimeSlot, false, 1.0);
    const int32_t layer = g_sysAnime.Slot(kIndicatorAnimeSlot)->layerId;
    ASSERT_TRUE(g_sysAnime.Slot(kIndicatorAnimeSlot)->active);
    ASSERT_TRUE(g_layerControl.GetLayer(layer)->inUse);
    g_sysSave.Live().SetMemoryReplay(c.memoryReplay);
    Run(c.source);
    EXPECT_FALSE(g_sysAnime.Slot(kIndicatorAnimeSlot)->active);
    EXPECT_FALSE(g_layerControl.GetLayer(layer)->inUse);
    EXPECT_TRUE(g_sysMain.IsStateChangePending());
  }
}

// The script's own animations start and stop in the real animation slots.
TEST_F(ScriptThroughShell, AnimeStartAndStopDriveTheAnimationSlots) {
  Run("AnimeStartBack \"skipanime\" 4 10 20 126 36\nKeyWait");
  AnimeInstance* anime = g_sysAnime.Slot(4);
  EXPECT_TRUE(anime->active);
  EXPECT_EQ(anime->layerId, 4 + 503) << "the back form lies behind the pictures";
  EXPECT_EQ(g_layerControl.GetLayer(anime->layerId)->x, 10);
  EXPECT_EQ(g_sysSave.Live().AnimeName(4), "skipanime");
  Run("AnimeStop 4\nKeyWait");
  EXPECT_FALSE(anime->active);
  EXPECT_EQ(g_sysSave.Live().AnimeName(4), "");
}

}  // namespace
