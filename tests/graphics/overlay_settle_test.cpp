// Cut-in pictures on layers n + 2150 and the settling of the environment effect's layers,
// over a fake device and a fake clock.
#include <gtest/gtest.h>

#include "graphics/MOSysDrawEffect.h"
#include "graphics/layer_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

class Overlays : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    std::vector<uint8_t> pixels(40 * 30 * 4, 200);
    folder_.Write("cg/cut.png", "");
    ASSERT_TRUE(platform::SavePicturePng(folder_.File("cg/cut.png"), 40, 30, pixels.data(), 160));
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
  }
  void TearDown() override {
    LayerFixture::TearDown();
    g_textureControl.SetGameFolder("");
  }
  testsupport::TempDir folder_;
};

// A cut-in of 0 ms moves in one 16-ms step; the cut-out moves on from there, fades and gives
// the picture back at its end.
TEST_F(Overlays, CutInOfZeroMillisecondsTakesOneStepAndCutOutReleasesThePicture) {
  OverlayMotion in;
  in.n = 3, in.width = 40, in.height = 30, in.x = -40, in.y = 10, in.targetX = 100, in.targetY = 10;
  g_drawEffect.ShowCutIn(in, "cut");
  LayerInfo& layer = *g_layerControl.GetLayer(2153);
  ASSERT_TRUE(layer.inUse);
  EXPECT_EQ(layer.group, kSceneGroup);
  EXPECT_EQ(layer.totalSteps, 1.0f);
  Frame();
  EXPECT_EQ(layer.vertices[0].x, 100 - 0.5f);
  EXPECT_EQ(layer.flags, 0u);
  OverlayMotion out;
  out.n = 3, out.targetX = 300, out.targetY = 10, out.ms = 160, out.fade = true;
  g_drawEffect.MoveCutOut(out);
  EXPECT_EQ(layer.flags, LF_MOVE | LF_ALPHA | LF_FADE_OUT);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(layer.vertices[0].x, 300 - 0.5f);
  EXPECT_FALSE(layer.inUse);
  Frame();
  EXPECT_EQ(layer.texture, nullptr);
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr);
}

// A cut-in that fades starts transparent and is opaque at the end of its move.
TEST_F(Overlays, FadingCutInStartsTransparent) {
  OverlayMotion in;
  in.n = 0, in.width = 40, in.height = 30, in.targetX = 50, in.ms = 64, in.fade = true;
  g_drawEffect.ShowCutIn(in, "cut");
  LayerInfo& layer = *g_layerControl.GetLayer(2150);
  EXPECT_EQ(layer.alpha, 0.0f);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(layer.alpha, 1.0f);
  EXPECT_EQ(layer.vertices[0].color >> 24, 255u);
}

// Settling puts the environment layers (515-574, 576-635, 1046-1105) that animate at their
// targets; others and still layers stay.
TEST_F(Overlays, SettleLayersJumpsTheEnvironmentLayersToTheirTargets) {
  for (int32_t id : {515, 574, 575, 576, 1105, 1106}) {
    LayerInfo layer = Plain(id, 7, 0, 0, 8, 8);
    layer.flags = LF_MOVE | LF_ALPHA | LF_FADE_OUT;
    layer.targetX = 90, layer.targetY = 40, layer.alphaTarget = 0.25f, layer.endTime = 1000;
    g_layerControl.SetLayer(layer);
  }
  LayerInfo still = Plain(600, 7, 5, 5, 8, 8);
  still.targetX = 90;
  g_layerControl.SetLayer(still);
  g_otherEffect.SettleLayers();
  for (int32_t id : {515, 574, 576, 1105}) {
    const LayerInfo& layer = *g_layerControl.GetLayer(id);
    EXPECT_EQ(layer.x, 90.0f) << id;
    EXPECT_EQ(layer.y, 40.0f) << id;
    EXPECT_EQ(layer.alpha, 0.25f) << id;
    EXPECT_NE(layer.flags, 0u) << id;
  }
  for (int32_t id : {575, 1106}) EXPECT_EQ(g_layerControl.GetLayer(id)->x, 0.0f) << id;
  EXPECT_EQ(g_layerControl.GetLayer(600)->x, 5.0f);
}

}  // namespace
