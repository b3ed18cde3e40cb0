// Screen transitions on the read-back back buffer with a fake clock: the old background is
// red, the new one blue; each case looks at the start, the middle and the end of its time.
#include <gtest/gtest.h>

#include "graphics/scene_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class TransitionPixels : public testsupport::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteSolid("old", 1280, 720, kRed);
    WriteSolid("new", 1280, 720, kBlue);
    g_drawEffect.SetBackground("old", false);
    g_drawEffect.RunTransition(TransitionParam{});  // a cut shows it
    Frames(2);
    ASSERT_EQ(At(Frame(), 640, 360), kRed);
    g_drawEffect.SetBackground("new", false);
  }
  void Run(int32_t kind, uint32_t ms) {
    TransitionParam p;
    p.kind = kind;
    p.duration = ms;
    g_drawEffect.RunTransition(p);
  }
};

// Kind 1 is no kind of its own: it cross-fades. 512 ms are 32 steps; half-way both mix.
TEST_F(TransitionPixels, UnknownKindCrossFadesAndMixesBothPicturesHalfWay) {
  Run(1, 512);
  uint32_t start = At(Frame(), 100, 100);
  EXPECT_GE(start >> 16 & 255, 240u) << std::hex << start;
  uint32_t middle = At(Frames(15), 100, 100);
  EXPECT_NEAR(int(middle >> 16 & 255), 128, 3) << std::hex << middle;
  EXPECT_NEAR(int(middle & 255), 127, 3) << std::hex << middle;
  EXPECT_TRUE(g_drawEffect.IsTransitionRunning());
  EXPECT_EQ(At(Frames(17), 100, 100), kBlue);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
  EXPECT_FALSE(g_layerControl.GetLayer(kOldBackgroundLayer)->inUse);
}

TEST_F(TransitionPixels, KindZeroCutsInOneStep) {
  Run(0, 5000);
  EXPECT_EQ(At(Frame(), 640, 360), kBlue);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
}

// Kind 4 slides the old picture right over 1280 px in 640 ms (40 steps): 32 px a step. What
// it uncovered on the left is the new picture alone.
TEST_F(TransitionPixels, SlideRightUncoversTheNewPictureBehindTheEdge) {
  Run(4, 640);
  std::vector<uint8_t> start = Frame();
  EXPECT_EQ(At(start, 20, 300), kBlue);
  EXPECT_NE(At(start, 40, 300) >> 16 & 255, 0u);
  std::vector<uint8_t> middle = Frames(19);
  EXPECT_EQ(At(middle, 630, 300), kBlue);
  EXPECT_NE(At(middle, 650, 300) >> 16 & 255, 0u);
  EXPECT_EQ(At(Frames(21), 1270, 300), kBlue);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
}

// Kind 31: 32 strips of 40 px from the left, strip k after (1024 / 32) k = 32k ms: after
// frame f (16f ms) strips 0 to f / 2 stand; the old picture goes at 1024 ms.
TEST_F(TransitionPixels, WipeLeftToRightRevealsStripByStrip) {
  Run(31, 1024);
  std::vector<uint8_t> start = Frame();
  EXPECT_EQ(At(start, 20, 360), kBlue);
  EXPECT_EQ(At(start, 60, 360), kRed);
  std::vector<uint8_t> middle = Frames(31);  // frame 32: 512 ms, strips 0 to 16
  EXPECT_EQ(At(middle, 40 * 16 + 39, 360), kBlue);
  EXPECT_EQ(At(middle, 40 * 17 + 1, 360), kRed);
  EXPECT_TRUE(g_drawEffect.IsTransitionRunning());
  std::vector<uint8_t> end = Frames(33);
  EXPECT_EQ(At(end, 1279, 719), kBlue);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
}

// Kind 21 with 256 ms: block order k shows after k ms. The spiral runs along the top row,
// down the right column and winds inward; the block at row 8, column 7 is the last.
TEST_F(TransitionPixels, SpiralRevealsTopRowFirstAndRowEightColumnSevenLast) {
  auto block = [](const std::vector<uint8_t>& pixels, int row, int col) {
    return At(pixels, col * 80 + 40, row * 45 + 22);
  };
  Run(21, 256);
  std::vector<uint8_t> start = Frame();  // 16 ms: orders 0 to 16
  EXPECT_EQ(block(start, 0, 0), kBlue);
  EXPECT_EQ(block(start, 0, 15), kBlue);
  EXPECT_EQ(block(start, 1, 15), kBlue);
  EXPECT_EQ(block(start, 2, 15), kRed);
  EXPECT_EQ(block(start, 1, 0), kRed);
  // 240 ms: all but orders 241 to 255, the inner 4 x 4 blocks after their first (row 6,
  // column 6).
  std::vector<uint8_t> middle = Frames(14);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      bool inner = row >= 6 && row <= 9 && col >= 6 && col <= 9 && !(row == 6 && col == 6);
      ASSERT_EQ(block(middle, row, col), inner ? kRed : kBlue) << row << "," << col;
    }
  std::vector<uint8_t> end = Frame();  // 256 ms
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) ASSERT_EQ(block(end, row, col), kBlue) << row << "," << col;
}

// Kind 32 with 1200 ms: strip pair k (rows 60k and 690 - 60k, 30 px high) after 100k ms; all
// 24 strips cover the screen by 1100 ms.
TEST_F(TransitionPixels, HorizontalStripPairsFollowTheirHundredMillisecondSteps) {
  Run(32, 1200);
  std::vector<uint8_t> start = Frame();
  EXPECT_EQ(At(start, 640, 10), kBlue);
  EXPECT_EQ(At(start, 640, 700), kBlue);
  EXPECT_EQ(At(start, 640, 70), kRed);
  std::vector<uint8_t> early = Frames(6);  // 112 ms: pairs 0 and 1
  EXPECT_EQ(At(early, 640, 70), kBlue);
  EXPECT_EQ(At(early, 640, 640), kBlue);
  EXPECT_EQ(At(early, 640, 130), kRed);
  std::vector<uint8_t> before = Frames(61);  // 1088 ms: pair 11 (rows 660 and 30) not yet
  EXPECT_EQ(At(before, 640, 665), kRed);
  EXPECT_EQ(At(before, 640, 35), kRed);
  EXPECT_EQ(At(before, 640, 600), kBlue);
  std::vector<uint8_t> covered = Frame();  // 1104 ms
  for (int y = 0; y < 720; y += 5) ASSERT_EQ(At(covered, 640, y), kBlue) << y;
}

// Kind 40 over 0 ms: the colour at its end alpha at once, nothing left animating.
TEST_F(TransitionPixels, ColourFillOverZeroMillisecondsCompletesAtOnce) {
  TransitionParam p;
  p.kind = 40;
  p.red = 0, p.green = 255, p.blue = 0, p.startAlpha = 0, p.endAlpha = 255;
  g_drawEffect.RunTransition(p);
  EXPECT_FALSE(g_layerControl.GetLayer(kColourFillLayer)->flags);
  EXPECT_EQ(At(Frame(), 640, 360), 0xFF00FF00u);
}

// Kind 40 over 320 ms from alpha 0 to 255 (20 steps): half the colour after 10.
TEST_F(TransitionPixels, ColourFillFadesToItsEndAlpha) {
  TransitionParam p;
  p.kind = 40;
  p.duration = 320;
  p.red = 255, p.green = 255, p.blue = 255, p.startAlpha = 0, p.endAlpha = 255;
  g_drawEffect.RunTransition(p);
  // Kind 40 touches no other group: the old red picture stays beneath the fill.
  uint32_t middle = At(Frames(10), 640, 360);
  EXPECT_EQ(middle >> 16 & 255, 255u) << std::hex << middle;
  EXPECT_NEAR(int(middle & 255), 128, 3) << std::hex << middle;
  EXPECT_TRUE(g_drawEffect.IsTransitionRunning());
  EXPECT_EQ(At(Frames(10), 640, 360), 0xFFFFFFFFu);
}

}  // namespace
