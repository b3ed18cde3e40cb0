// Layer records and their animations under a fake clock (one 16-ms step per frame).
#include <gtest/gtest.h>

#include <cmath>

#include "base/GRandom.h"
#include "graphics/layer_fixture.h"

namespace {

using testsupport::LayerFixture;

// The vertex colour holds alpha in its top byte, above red, green and blue.
uint32_t VertexAlpha(const LayerInfo* layer) { return layer->vertices[0].color >> 24; }

TEST_F(LayerFixture, FadeInOfTheStateChangeCoverReachesOneThenHoldsOneFrame) {
  LayerInfo cover = Plain(kStateChangeCoverLayer, 109, 0, 0, 1280, 720);
  cover.red = cover.green = cover.blue = cover.alphaByte = cover.alpha = 0;
  g_layerControl.SetLayer(cover);
  g_layerControl.FadeInLayer(kStateChangeCoverLayer, 200);
  LayerInfo* layer = g_layerControl.GetLayer(kStateChangeCoverLayer);
  int frames = 0;
  // The limit of 50 frames turns a fade that never reaches the hold into a failed check instead of
  // an endless loop.
  while (layer->flags != LF_HOLD && frames < 50) {
    Frame();
    ++frames;
  }
  // 200 ms are 12 steps of 1/12; float rounding may leave the sum just under 1 for one more.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  EXPECT_EQ(layer->alpha, 1.0f);
  EXPECT_EQ(VertexAlpha(layer), 255u);
  // The hold still counts as animation, so whoever waits for group 109 gets one more frame with
  // the cover fully opaque.
  EXPECT_TRUE(g_layerControl.IsGroupAnimating(109));
  Frame();
  EXPECT_EQ(layer->flags, 0u);
  EXPECT_TRUE(layer->inUse);
  // Another layer ends its fade without the hold.
  g_layerControl.SetLayer(cover = Plain(700, 5, 0, 0, 10, 10));
  g_layerControl.GetLayer(700)->alpha = 0;
  // 10 ms is shorter than one 16 ms step, so a single frame completes the fade.
  g_layerControl.FadeInLayer(700, 10);
  Frame();
  EXPECT_EQ(g_layerControl.GetLayer(700)->flags, 0u);
}

TEST_F(LayerFixture, MoveGroupReachesItsTarget) {
  LayerInfo a = Plain(600, 7, 10, 20, 30, 40);
  g_layerControl.SetLayer(a);
  // The distances are relative to where each layer stands: 10 + 100 gives 110 and 20 - 20 gives 0.
  // 160 ms are ten steps, well inside the loop's 30 frames.
  g_layerControl.MoveGroup(7, 160, 100, -20);
  LayerInfo* layer = g_layerControl.GetLayer(600);
  for (int i = 0; i < 30 && (layer->flags & LF_MOVE); ++i) Frame();
  EXPECT_EQ(layer->flags, 0u);
  EXPECT_EQ(layer->x, 110);
  EXPECT_EQ(layer->y, 0);
  // Vertices lie half a pixel up and left of the layer's position. Vertex 0 is the top-left
  // corner, vertex 2 the bottom-right: 110 + 30 - 0.5 is 139.5.
  EXPECT_FLOAT_EQ(layer->vertices[0].x, 109.5f);
  EXPECT_FLOAT_EQ(layer->vertices[0].y, -0.5f);
  EXPECT_FLOAT_EQ(layer->vertices[2].x, 139.5f);
  EXPECT_FLOAT_EQ(layer->vertices[2].y, 39.5f);
}

TEST_F(LayerFixture, FadeOutWithReleaseFreesTheTextureOnTheNextUpdate) {
  platform::Texture* texture = g_textureControl.CreateFontTexture(g_graSystem.GetDevice(), 8, 8, "pic");
  ASSERT_NE(texture, nullptr);
  LayerInfo a = Plain(800, 100, 0, 0, 8, 8);
  a.texture = texture;
  g_layerControl.SetLayer(a);
  // 32 ms are two steps. Release happens in two stages: the step that reaches alpha 0 takes the
  // layer out of use, and the texture goes only in the following update. Code that looks for the
  // texture right after the fade will still find it.
  g_layerControl.FadeOutLayer(800, 32, true);
  Frame();
  EXPECT_TRUE(g_layerControl.GetLayer(800)->inUse);
  Frame();  // the second step reaches alpha 0: the layer leaves use
  EXPECT_FALSE(g_layerControl.GetLayer(800)->inUse);
  EXPECT_EQ(g_textureControl.Slot(0).texture.get(), texture);
  Frame();
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr);
  EXPECT_EQ(g_layerControl.GetLayer(800)->texture, nullptr);
}

TEST_F(LayerFixture, FadeOutEndingWhileAMoveRunsKeepsTheLayer) {
  LayerInfo a = Plain(801, 100, 0, 0, 8, 8);
  // The move lasts 1600 ms and the fade 10 ms, so the first frame ends the fade with the move
  // hardly begun. Leaving use at that point would cut the move off, so the layer stays, visible at
  // alpha 0, with only the move flag left.
  a.flags = LF_MOVE;
  a.targetX = 1000;
  a.endTime = 1600;
  g_layerControl.SetLayer(a);
  g_layerControl.FadeOutLayer(801, 10, false);
  Frame();
  LayerInfo* layer = g_layerControl.GetLayer(801);
  EXPECT_TRUE(layer->inUse);
  EXPECT_TRUE(layer->visible);
  EXPECT_EQ(layer->alpha, 0.0f);
  EXPECT_EQ(layer->flags, LF_MOVE);
}

TEST_F(LayerFixture, GroupBusyIgnoresLayersThatOnlyShake) {
  struct Case {
    uint32_t flags;
    bool animating, busy;
  } cases[] = {
      {LF_SHAKE | LF_SHAKE_X, true, false},
      {LF_SHAKE | LF_SHAKE_X | LF_MOVE, true, true},
      {LF_ALPHA | LF_FADE_IN, true, true},
      {0, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from empty records, so layer 900 is the only one in group 4. The record is
    // written directly to give it exactly the flags of the case.
    g_layerControl.Reset();
    LayerInfo* layer = g_layerControl.GetLayer(900);
    *layer = Plain(900, 4, 0, 0, 1, 1);
    layer->inUse = 1;
    layer->flags = c.flags;
    EXPECT_EQ(g_layerControl.IsGroupAnimating(4), c.animating) << std::hex << c.flags;
    EXPECT_EQ(g_layerControl.IsGroupBusy(4), c.busy) << std::hex << c.flags;
    // The flags are still set here; being out of use alone must be enough to leave the layer out
    // of the count.
    layer->inUse = 0;
    EXPECT_FALSE(g_layerControl.IsGroupAnimating(4)) << "layers out of use never count";
  }
}

TEST_F(LayerFixture, SetLayerScalesPlacesAndAllocatesFreeIds) {
  LayerInfo a = Plain(2000, 1, 100, 50, 40, 20);
  // A scale of 0 is taken as 1, not as a layer of no size, so the far corner lands at 100 + 40 -
  // 0.5 and 50 + 20 - 0.5.
  a.scale = 0;
  g_layerControl.SetLayer(a);
  LayerInfo* layer = g_layerControl.GetLayer(2000);
  EXPECT_EQ(layer->scale, 1.0f);
  EXPECT_FLOAT_EQ(layer->vertices[2].x, 139.5f);
  EXPECT_FLOAT_EQ(layer->vertices[2].y, 69.5f);
  LayerInfo b = Plain(2000, 1, 0, 0, 1, 1);
  // With allocateFree the id is only a starting point. 2000 is taken, so the layer goes to 2001,
  // and SetLayer writes that id back into the caller's record; later calls must use the new id.
  b.allocateFree = 1;
  g_layerControl.SetLayer(b);
  EXPECT_EQ(b.id, 2001);
  EXPECT_TRUE(g_layerControl.GetLayer(2001)->autoAllocated);
  EXPECT_EQ(g_layerControl.GetLayer(2000)->width, 40u) << "the layer in use stays";
  // A fade of the moved layer keeps it where it is.
  g_layerControl.FadeInLayer(2001, 100);
  EXPECT_FALSE(g_layerControl.GetLayer(2002)->inUse);

  // Only the in-use mark is set, so layer 10 keeps a width of 0, and the refused SetLayer below
  // can be seen to have written nothing.
  for (int32_t id = 0; id < kFreeLayerLimit; ++id) g_layerControl.GetLayer(id)->inUse = 1;
  EXPECT_EQ(g_layerControl.FindFreeLayer(1), -1);
  LayerInfo c = Plain(10, 1, 0, 0, 1, 1);
  c.allocateFree = 1;
  g_layerControl.SetLayer(c);
  EXPECT_EQ(c.id, 10) << "no free id: the layer is refused";
  EXPECT_EQ(g_layerControl.GetLayer(10)->width, 0u) << "... and layer 10 unchanged";
  // 77 is now the one free id and lies below the starting point of 4000, so the search must turn
  // back to lower ids instead of answering -1.
  g_layerControl.GetLayer(77)->inUse = 0;
  EXPECT_EQ(g_layerControl.FindFreeLayer(4000), 77) << "past the cursor, the highest free id";
}

TEST_F(LayerFixture, TextureCoordinatesFollowSourceAndRepeat) {
  platform::Texture* texture = g_textureControl.CreateFontTexture(g_graSystem.GetDevice(), 100, 50, "sheet");
  LayerInfo a = Plain(3000, 1, 0, 0, 300, 50);
  a.texture = texture;
  a.srcX = 25;
  a.srcWidth = 100;
  a.srcHeight = 25;
  a.repeatX = 3;
  g_layerControl.SetLayer(a);
  const platform::TLVertex* v = g_layerControl.GetLayer(3000)->vertices;
  // The left edge is 25 / 100. The right edge is the end of the source times the repeat: (25 +
  // 100) / 100 x 3 is 3.75. The lower edge is 25 / 50.
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[1].u, 3.75f);
  EXPECT_FLOAT_EQ(v[2].v, 0.5f);
}

TEST_F(LayerFixture, DelayedLayerWaitsThenShowsAndFades) {
  LayerInfo a = Plain(1500, 1, 0, 0, 4, 4);
  a.visible = 0;
  a.alpha = 1;
  a.flags = LF_DELAY | LF_ALPHA | LF_FADE_OUT;
  // Both times are lengths here: the layer waits 40 ms, and only then does its 16 ms fade begin.
  // Frames at 16 and 32 ms fall inside the wait and must leave alpha and visibility alone.
  a.startAt = 40;
  a.endTime = 16;
  g_layerControl.SetLayer(a);
  LayerInfo* layer = g_layerControl.GetLayer(1500);
  Frame();
  Frame();
  EXPECT_EQ(layer->alpha, 1.0f);
  EXPECT_FALSE(layer->visible);
  Frame();  // 48 ms: past the delay, one step fades it out
  EXPECT_FALSE(layer->inUse);
  EXPECT_EQ(layer->alpha, 0.0f);
}

TEST_F(LayerFixture, RotationsColourCyclesAndZoom) {
  // Screen rotation: angleStep 2 turns each vertex by 1 degree a frame about (512, 384).
  LayerInfo a = Plain(1600, 2, 611.5f, 384.5f, 0, 0);
  g_layerControl.SetLayer(a);
  g_layerControl.RotateGroup(2, 1000, 2);
  Frame();
  const platform::TLVertex& v = g_layerControl.GetLayer(1600)->vertices[0];
  EXPECT_NEAR(std::atan2(v.y - 384, v.x - 512) * 180 / 3.14159265, 1.0, 1e-3);
  EXPECT_NEAR(std::hypot(v.y - 384, v.x - 512), 99.0, 1e-3);

  // A colour cycle run once ends on the layer's own colour.
  LayerInfo b = Plain(1601, 3, 0, 0, 4, 4);
  b.red = 10, b.green = 20, b.blue = 30, b.alphaByte = 200;
  b.flags = LF_COLOR_ONCE;
  // Every key is opaque white while the layer's own alpha is 200, so a vertex alpha of 255 shows
  // that the keys are in use. At the end the layer's own values return: 200, 10, 20, 30 are C8,
  // 0A, 14, 1E.
  for (ColorKey& k : b.colorKeys) k = {255, 255, 255, 255};
  b.endTime = 64;
  g_layerControl.SetLayer(b);
  Frame();
  EXPECT_EQ(g_layerControl.GetLayer(1601)->vertices[0].color >> 24, 255u) << "between the keys";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(g_layerControl.GetLayer(1601)->flags, 0u);
  EXPECT_EQ(g_layerControl.GetLayer(1601)->vertices[2].color, 0xC80A141Eu);

  // Zoom grows from the top-left corner to its target.
  LayerInfo c = Plain(1602, 3, 10, 10, 100, 50);
  // The zoom goes from 1 to 2 in two steps. The top-left corner stays at 9.5, so the far corner
  // ends 2 x 100 to the right of it and 2 x 50 below.
  c.flags = LF_ZOOM | LF_ZOOM_GROW;
  c.zoom = 1;
  c.zoomTarget = 2;
  c.endTime = 32;
  g_layerControl.SetLayer(c);
  Frame();
  Frame();
  LayerInfo* zoomed = g_layerControl.GetLayer(1602);
  EXPECT_EQ(zoomed->flags, 0u);
  EXPECT_FLOAT_EQ(zoomed->vertices[2].x, 9.5f + 200);
  EXPECT_FLOAT_EQ(zoomed->vertices[2].y, 9.5f + 100);
}

TEST_F(LayerFixture, CircleMotionAndSpinAboutTheLayersCentre) {
  LayerInfo a = Plain(1650, 3, 0, 0, 10, 10);
  a.flags = LF_CIRCLE;
  // The orbit's centre. The top-left corner circles it at a distance of 100, and cornerX[1] puts
  // the top-right corner 10 further right.
  a.circleX = 300, a.circleY = 200;
  a.cornerX[1] = 10;
  // Angles of the circle are in radians. The first frame draws angle 0 before any step is added,
  // so the limit of 1.0 is reached on the third frame, not the second.
  a.angleStep = 0.5f;
  a.angleLimit = 1.0f;
  g_layerControl.SetLayer(a);
  LayerInfo* layer = g_layerControl.GetLayer(1650);
  Frame();  // angle 0: the corners on the right of the centre
  EXPECT_FLOAT_EQ(layer->vertices[0].x, 400);
  EXPECT_FLOAT_EQ(layer->vertices[1].x, 410);
  EXPECT_FLOAT_EQ(layer->vertices[0].y, 200);
  Frame();
  Frame();  // angle 1.0 reached: placed there, and the motion ends
  EXPECT_EQ(layer->flags, 0u);
  EXPECT_NEAR(layer->vertices[0].x, 300 + 100 * std::cos(1.0), 1e-3);
  EXPECT_NEAR(layer->vertices[0].y, 200 + 100 * std::sin(1.0), 1e-3);

  LayerInfo b = Plain(1651, 3, 100, 100, 20, 20);
  b.flags = LF_SPIN | LF_ENDLESS;
  // As with the screen rotation, the turn per frame is half the step: 180 gives 90 degrees, so
  // eight frames make 720 degrees and bring the corner back to its start.
  b.angleStep = 180;  // a quarter turn a frame, the other way round
  g_layerControl.SetLayer(b);
  for (int i = 0; i < 8; ++i) Frame();
  const platform::TLVertex* v = g_layerControl.GetLayer(1651)->vertices;
  EXPECT_TRUE(g_layerControl.GetLayer(1651)->flags & LF_SPIN) << "endless";
  EXPECT_NEAR(v[0].x, 99.5, 1e-3) << "two whole turns";
  EXPECT_NEAR(v[0].y, 99.5, 1e-3);
  Frame();
  // About (110, 110) (x + width / 2): the top-left corner turned to the bottom-left.
  EXPECT_NEAR(v[0].x, 110 - 10.5, 1e-3);
  // The turning point is (110, 110), while the corner rests at 99.5, which is 10.5 away. A quarter
  // turn keeps that distance, so the corner lands at 120.5 and not at the resting lower edge of
  // 119.5.
  EXPECT_NEAR(v[0].y, 110 + 10.5, 1e-3);
}

TEST_F(LayerFixture, SeededShakeRepeatsItsOffsetsForTheSameStep) {
  auto offsets = [&](uint32_t otherSeed) {
    g_layerControl.Reset();
    // Seeds the shared generator differently for each run. The offsets may depend only on the
    // layer's own shakeSeed, so the two runs must still agree.
    GRandSeed(otherSeed);
    LayerInfo a = Plain(1700, 3, 100, 100, 10, 10);
    a.flags = LF_SHAKE | LF_SHAKE_X | LF_SHAKE_Y;
    // The amplitude is the full width of the shake: 20 allows 10 to either side of the resting
    // 99.5, which gives the bounds of 89.5 and 109.5 below.
    a.shakeAmplitudeX = 20;
    a.shakeAmplitudeY = 8;
    a.shakeBaseX = 100;
    a.shakeBaseY = 100;
    a.shakeInterval = 1;
    a.shakeSeed = 1234;
    a.shakeLength = 5;
    g_layerControl.SetLayer(a);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
      Frame();
      const platform::TLVertex* v = g_layerControl.GetLayer(1700)->vertices;
      EXPECT_GE(v[0].x, 100 - 10.5f);
      EXPECT_LE(v[0].x, 100 + 9.5f);
      // The corners shift together; a shake must not stretch the layer.
      EXPECT_FLOAT_EQ(v[1].x - v[0].x, 10);
      seen.push_back(v[0].x);
      seen.push_back(v[0].y);
    }
    Frame();  // past the length: back at rest
    LayerInfo* layer = g_layerControl.GetLayer(1700);
    EXPECT_EQ(layer->flags, 0u);
    EXPECT_FLOAT_EQ(layer->vertices[0].x, 99.5f);
    return seen;
  };
  // Both x and y are compared for all five steps, with the shared generator seeded once with 1 and
  // once with 99.
  std::vector<float> first = offsets(1), second = offsets(99);
  EXPECT_EQ(first, second);
}

TEST_F(LayerFixture, AcceleratedMoveArrivesOnBothAxes) {
  LayerInfo a = Plain(1800, 3, 0, 0, 10, 10);
  a.flags = LF_ACCEL_MOVE;
  a.targetX = 100;
  a.targetY = -30;
  // Acceleration and speed limit carry the sign of the direction, so both are negative for the
  // upward move.
  a.accelX = 2;
  a.speedLimitX = 16;
  a.accelY = -1;
  a.speedLimitY = -8;
  g_layerControl.SetLayer(a);
  LayerInfo* layer = g_layerControl.GetLayer(1800);
  // The axes have different distances and speeds and need not arrive together; the flag must stay
  // until both are done. Each axis must then stand exactly on its target, not a step past it.
  for (int i = 0; i < 40 && (layer->flags & LF_ACCEL_MOVE); ++i) Frame();
  EXPECT_EQ(layer->flags, 0u);
  EXPECT_FLOAT_EQ(layer->vertices[0].x, 99.5f);
  EXPECT_FLOAT_EQ(layer->vertices[0].y, -30.5f);
  EXPECT_EQ(layer->x, 100);
  EXPECT_EQ(layer->y, -30);
}

TEST_F(LayerFixture, GroupAlphaVisibilityAndDelayedHiding) {
  for (int32_t id : {2100, 2101}) {
    LayerInfo a = Plain(id, 8, 0, 0, 4, 4);
    a.visible = 0;
    a.flags = LF_ALPHA | LF_FADE_IN | LF_DELAY;
    a.alpha = 0;
    // The fade's target equals the alpha set for the group below, which is what lets that call
    // finish the fade. It also shows the layers at once, although they were hidden and had 1000 ms
    // still to wait.
    a.alphaTarget = 0.5f;
    a.startAt = 1000;
    g_layerControl.SetLayer(a);
  }
  g_layerControl.SetGroupAlpha(8, 0.5f);
  for (int32_t id : {2100, 2101}) {
    LayerInfo* layer = g_layerControl.GetLayer(id);
    EXPECT_TRUE(layer->visible);
    EXPECT_EQ(layer->flags, 0u) << "reaching the fade's target ends it; the delay is dropped";
    // 0.5 x 255 is 127.5, truncated to 127.
    EXPECT_EQ(layer->vertices[3].color >> 24, 127u);
  }
  g_layerControl.SetGroupVisible(8, false);
  EXPECT_FALSE(g_layerControl.GetLayer(2101)->visible);
  // The group was hidden just above, and this call shows it again for the length of the wait.
  // Frames at 16 and 32 ms fall short of the 40 ms.
  g_layerControl.HideGroupAfter(8, 40, false);
  Frame();
  Frame();
  EXPECT_TRUE(g_layerControl.GetLayer(2100)->inUse);
  EXPECT_TRUE(g_layerControl.GetLayer(2100)->visible);
  Frame();  // 48 ms: the delay is over and one step hides the layers
  EXPECT_FALSE(g_layerControl.GetLayer(2100)->inUse);
  EXPECT_FALSE(g_layerControl.GetLayer(2101)->inUse);
}

TEST_F(LayerFixture, FreeGroupReleasesTexturesAndTransitionLayersOutOfUse) {
  platform::Texture* kept = g_textureControl.CreateFontTexture(g_graSystem.GetDevice(), 4, 4, "a");
  platform::Texture* old = g_textureControl.CreateFontTexture(g_graSystem.GetDevice(), 4, 4, "b");
  LayerInfo a = Plain(1900, 101, 0, 0, 4, 4);
  a.texture = kept;
  g_layerControl.SetLayer(a);
  LayerInfo b = Plain(1901, 101, 0, 0, 4, 4);
  b.texture = old;
  g_layerControl.SetLayer(b);
  // The layer leaves use while still holding its texture. Freeing group 101 must reach it all the
  // same, or the texture would stay loaded with no layer in use to give it back.
  g_layerControl.GetLayer(1901)->inUse = 0;
  g_layerControl.FreeGroup(101);
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr);
  EXPECT_EQ(g_textureControl.Slot(1).texture, nullptr);
  EXPECT_FALSE(g_layerControl.GetLayer(1900)->inUse);
}

}  // namespace

namespace {

// Ids never written since the reset read as free layers of no group, beside a written layer
// of group 0 that the group's operations reach; a reset leaves that one as free as the rest.
TEST_F(LayerFixture, LayersNotWrittenSinceTheResetAreFreeAndOfNoGroup) {
  // Group 0 is a real group, so unwritten records have to carry -1; if they read as group 0, the
  // two group calls below would show them as well.
  LayerInfo text = Plain(3000, 0, 0, 0, 4, 4);
  text.visible = 0;
  g_layerControl.SetLayer(text);
  g_layerControl.SetGroupVisible(0, true);
  g_layerControl.SetGroupAlpha(0, -1);
  EXPECT_TRUE(g_layerControl.GetLayer(3000)->visible) << "the written layer of group 0";
  // Takes the first and last ids and both neighbours of the written layer.
  for (const int32_t id : {0, 2999, 3001, kLayerCount - 1}) {
    const LayerInfo* untouched = g_layerControl.GetLayer(id);
    EXPECT_EQ(untouched->group, -1) << id;
    EXPECT_FALSE(untouched->visible) << id;
    EXPECT_FALSE(untouched->inUse) << id;
  }
  g_layerControl.Reset();
  const LayerInfo* reset = g_layerControl.GetLayer(3000);
  EXPECT_EQ(reset->group, -1);
  EXPECT_FALSE(reset->visible);
  EXPECT_FALSE(reset->inUse);
  // With everything free again the search gives its starting point itself, even id 0.
  EXPECT_EQ(g_layerControl.FindFreeLayer(0), 0);
}

TEST_F(LayerFixture, TheFrameDrawsEveryVisibleLayerInIdOrderHoweverItWasPutInUse) {
  // The drawn layers, by the left edge of their quads.
  auto drawnLefts = [&] {
    // The fake device only adds to its list, so quads of an earlier call have to be dropped first.
    device_->drawn.clear();
    g_layerControl.DrawLayers();
    std::vector<float> lefts;
    // Adding the half pixel back gives the layer's x, which serves as its label in the expected
    // lists.
    for (const auto& quad : device_->drawn) lefts.push_back(quad.vertices[0].x + 0.5f);
    return lefts;
  };
  LayerInfo late = Plain(4000, 1, 40, 0, 1, 1), early = Plain(150, 1, 15, 0, 1, 1), low = Plain(20, 1, 2, 0, 1, 1);
  // Set from the highest id to the lowest, so drawing in the order of the calls would give 40
  // before 15.
  g_layerControl.SetLayer(late);
  g_layerControl.SetLayer(early);
  g_layerControl.SetLayer(low);
  Frame();
  EXPECT_EQ(drawnLefts(), (std::vector<float>{15, 40})) << "ids below 100 are never drawn";
  g_layerControl.FreeLayer(4000);
  Frame();
  EXPECT_EQ(drawnLefts(), (std::vector<float>{15}));
  // Frames later, the record is put back in use in place.
  Frame();
  LayerInfo* back = g_layerControl.GetLayer(4000);
  // The record is changed through the pointer, with no call to SetLayer. Drawing must still pick
  // it up, in its place by id, so any list of layers to draw has to notice such direct writes. The
  // freed record has kept its position and appears at 40 again.
  back->inUse = back->visible = 1;
  Frame();
  EXPECT_EQ(drawnLefts(), (std::vector<float>{15, 40}));
  // After a reset nothing may be left over from the earlier frames, including the layer revived by
  // hand.
  g_layerControl.Reset();
  Frame();
  EXPECT_EQ(drawnLefts(), (std::vector<float>{}));
}

}  // namespace
