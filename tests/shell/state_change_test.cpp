#include <gtest/gtest.h>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"

#include "platform/files.h"
#include "platform/host.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "stages/StageTable.h"
#include "shell/ReturnCodes.h"

namespace {

TEST(ReturnCodes, ScreensAndRemaps) {
  struct Case {
    int32_t code, screen, remapped;
  };
  const Case cases[] = {
      {0, 0, 0},     {2, 2, 2},     {6, 6, 6},     {34, 34, 34},  {7, 7, 7},      {8, 7, 6},    {9, 7, 28},
      {10, 7, 34},   {11, 11, 11},  {12, 11, 6},   {13, 11, 28},  {14, 11, 34},   {15, 15, 6},  {16, 15, 6},
      {17, 15, 2},   {18, 15, 34},  {19, 19, 6},   {20, 19, 6},   {21, 19, 2},    {22, 19, 34}, {1, -1, 1},
      {28, -1, 28},  {23, -1, 23},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenOfReturnCode(c.code), c.screen) << "code " << c.code;
    EXPECT_EQ(RemapReturnCode(c.code), c.remapped) << "code " << c.code;
  }
}

class StateChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { sys.Initialize("", CreateStage); }
  MOSysMain sys;
};

TEST_F(StateChangeTest, InitializeBuildsTheEightStagesAndTheFolder) {
  EXPECT_EQ(sys.GetState(), kStateLogo);
  for (int32_t state = 0; state < kStateCount; ++state) {
    bool expected = state == 0 || state == 2 || state == 6 || state == 7 || state == 11 || state == 15 ||
                    state == 19 || state == 34;
    EXPECT_EQ(sys.GetStage(state) != nullptr, expected) << "state " << state;
  }
  EXPECT_EQ(std::string(sys.GetExeFolder()), platform::EnginePath(platform::ExecutableFolder()));
  EXPECT_EQ(std::string(sys.GetExeFolder()).back(), '\\');
}

TEST_F(StateChangeTest, ImmediateChangesLeaveEnterAndRemap) {
  struct Case {
    int32_t next, code;
    int32_t state;       // state afterwards
    int32_t returnCode;  // the entered stage's return code
    int32_t watched;     // a stage whose mode the leave sets
    int32_t mode;        // its mode afterwards
  };
  const Case cases[] = {
      {7, 6, 7, 6, 6, 3},       // play -> save: play mode 3
      {1, 6, 6, 6, 6, 0},       // play with next 1: play mode 0 (1 has no stage: back to play)
      {11, 8, 11, 6, 7, 0},     // save entered from play hands over to load
      {2, 11, 2, 11, 11, 0},    // the load screen left for the title without a loaded game
      {6, 11, 6, 11, 6, 7},     // back to play from the load screen: play mode 7
      {15, 20, 15, 6, 19, 1},   // sound settings (entered from play) -> config: sound mode 1
      {2, 17, 2, 2, 15, 0},     // config entered from the title returns there
      {6, 34, 6, 34, 34, 0},    // map -> play
      {28, 9, 6, 28, 7, 0},     // state 28 has no stage: play takes the request
      {35, 2, 35, -1, 2, 0},    // quit
  };
  for (const Case& c : cases) {
    for (int32_t state : {0, 2, 7, 11, 15, 19, 34}) sys.GetStage(state)->Request(99);
    sys.GetStage(kStatePlay)->SetMode(99);
    g_inputControl.SetCode(13);
    sys.RequestStateChange(c.next, c.code, true);
    SCOPED_TRACE("next " + std::to_string(c.next) + " code " + std::to_string(c.code));
    EXPECT_EQ(sys.GetState(), c.state);
    if (c.returnCode >= 0) {
      EXPECT_EQ(sys.GetStage(c.state)->GetReturnCode(), c.returnCode);
    }
    EXPECT_EQ(sys.GetStage(c.watched)->CurrentMode(), c.mode);
    EXPECT_TRUE(g_inputControl.IsCode(0));
    EXPECT_FALSE(sys.IsStateChangePending());
    sys.SetState(kStatePlay);
  }
}

TEST_F(StateChangeTest, DeferredRequestUsesTheLatestValuesAtTheFrame) {
  sys.RequestStateChange(7, 6, false);
  sys.RequestStateChange(15, 6, false);
  EXPECT_TRUE(sys.IsStateChangePending());
  EXPECT_EQ(sys.GetState(), kStateLogo);
  sys.ApplyStateChange();
  EXPECT_EQ(sys.GetState(), kStateConfig);
  EXPECT_EQ(sys.GetStage(kStateConfig)->GetReturnCode(), 6);
}

TEST_F(StateChangeTest, LeavingPlayForAScreenHidesTheTextGroupsAndStopsTheIndicators) {
  g_layerControl.Reset();
  auto put = [](int32_t id, int32_t group) {
    LayerInfo layer{};
    layer.id = id;
    layer.group = group;
    layer.width = layer.height = 10;
    layer.visible = 1;
    g_layerControl.SetLayer(layer);
  };
  put(10, 0);
  put(20, 112);
  put(500, 105);
  g_sysAnime.Slot(90)->active = 1;
  g_sysAnime.Slot(90)->layerId = 30;
  put(30, 0);
  sys.RequestStateChange(kStateSave, kStatePlay, true);
  EXPECT_FALSE(g_layerControl.GetLayer(10)->visible);
  EXPECT_FALSE(g_layerControl.GetLayer(20)->visible);
  EXPECT_TRUE(g_layerControl.GetLayer(500)->visible) << "the background stays";
  EXPECT_FALSE(g_sysAnime.Slot(90)->active);
  EXPECT_FALSE(g_layerControl.GetLayer(30)->inUse) << "a stopped indicator frees its layer";
  g_layerControl.Reset();
  g_sysAnime.Reset();
}

}  // namespace
