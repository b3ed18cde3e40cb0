#include <gtest/gtest.h>

#include "graphics/MOGraSystem.h"

namespace {

TEST(FrameTiming, StepsOf16MsCarryTheirRemainder) {
  struct Frame {
    uint32_t now;
    float ticks, ratio;
  };
  // The first frame starts the clock; 10 ms leaves a remainder of 10; the 40 ms frame after
  // it counts 50 ms: 3 steps and a remainder of 2, which the next 18 ms frame completes.
  const Frame frames[] = {{1000, 0, 0}, {1010, 0, 10 / 16.666666f}, {1050, 3, 40 / 16.666666f},
                          {1066, 1, 16 / 16.666666f}, {1066, 0, 0}};
  MOGraSystem graphics;
  for (const Frame& f : frames) {
    graphics.UpdateFrameTiming(f.now);
    EXPECT_EQ(graphics.GetFrameTicks(), f.ticks) << "at " << f.now;
    EXPECT_FLOAT_EQ(graphics.GetFrameRatio(), f.ratio) << "at " << f.now;
  }
}

}  // namespace
