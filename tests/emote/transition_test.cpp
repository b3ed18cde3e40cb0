// Transitions in 60 Hz frames with their easings.
#include <gtest/gtest.h>

#include "emote/Transition.h"

namespace {

using emote::Easing;
using emote::Transition;

// The transition tests drive one value by hand: Start sets a target, a length in frames and an
// easing, Advance moves time on, and Value and Moving are read back. The easing curves and the
// mapping from engine numbers are checked separately. Loops over this array cover only the easings
// listed here.
const Easing kEasings[] = {Easing::Linear, Easing::In, Easing::Out, Easing::InOut};

TEST(Transition, ReachesItsTargetAfterItsFramesAndNotBefore) {
  for (Easing easing : kEasings) {
    Transition t(2.0f);
    t.Start(8.0f, 30, easing);
    for (int frame = 1; frame < 30; ++frame) {
      t.Advance(1);
      // Exact comparison, so a curve that flattens early fails: with 1-(1-t)^2, frame 29 of 30
      // from 2 to 8 gives about 7.993.
      ASSERT_NE(t.Value(), 8.0f) << "easing " << int(easing) << " frame " << frame;
      ASSERT_TRUE(t.Moving());
    }
    t.Advance(1);
    EXPECT_EQ(t.Value(), 8.0f) << "easing " << int(easing);
    EXPECT_FALSE(t.Moving());
    t.Advance(5);
    EXPECT_EQ(t.Value(), 8.0f);
  }
}

TEST(Transition, FinishShowsTheTargetAtOnce) {
  Transition t;
  t.Start(-3.5f, 30, Easing::Out);
  t.Advance(4);
  t.Finish();
  EXPECT_EQ(t.Value(), -3.5f);
  EXPECT_FALSE(t.Moving());
}

TEST(Transition, NoTimeMeansAtOnce) {
  // NaN compares false with everything, so a plain "frames <= 0" check would miss it.
  for (float frames : {0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Transition t(1);
    t.Start(5, frames, Easing::Linear);
    EXPECT_EQ(t.Value(), 5.0f) << frames;
  }
}

TEST(Transition, ANewTargetStartsFromWhereTheValueStands) {
  Transition t(0);
  t.Start(10, 10, Easing::Linear);
  t.Advance(5);
  EXPECT_FLOAT_EQ(t.Value(), 5.0f);
  // Restarts from 5, so five of ten frames towards 0 give 2.5; restarting from the old target 10
  // would give 5.
  t.Start(0, 10, Easing::Linear);
  t.Advance(5);
  EXPECT_FLOAT_EQ(t.Value(), 2.5f);
}

TEST(Easing, MonotonicAndEndExactly) {
  for (Easing easing : kEasings) {
    EXPECT_EQ(emote::Ease(easing, 0), 0.0f);
    EXPECT_EQ(emote::Ease(easing, 1), 1.0f);
    EXPECT_EQ(emote::Ease(easing, -1), 0.0f);
    EXPECT_EQ(emote::Ease(easing, 2), 1.0f);
    float last = 0;
    for (int i = 1; i <= 1000; ++i) {
      float v = emote::Ease(easing, i / 1000.0f);
      // Equal neighbours pass, since close steps may round alike.
      ASSERT_GE(v, last) << "easing " << int(easing) << " at " << i;
      ASSERT_LE(v, 1.0f);
      last = v;
    }
  }
}

TEST(Easing, ShapesAtTheMiddleAndQuarter) {
  struct Case {
    Easing easing;
    float t, expected;
  } cases[] = {{Easing::Linear, 0.25f, 0.25f}, {Easing::In, 0.5f, 0.25f},     {Easing::Out, 0.5f, 0.75f},
               {Easing::InOut, 0.25f, 0.125f}, {Easing::InOut, 0.5f, 0.5f}, {Easing::InOut, 0.75f, 0.875f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(emote::Ease(c.easing, c.t), c.expected) << "easing " << int(c.easing) << " t " << c.t;
}

TEST(Easing, ValuesFromTheEngine) {
  struct Case {
    float value;
    Easing easing;
  } cases[] = {{0, Easing::Linear}, {1, Easing::In},      {2, Easing::Out},
               {3, Easing::InOut},  {4, Easing::Linear},  {1.5f, Easing::Linear},
               {-1, Easing::Linear}, {std::numeric_limits<float>::quiet_NaN(), Easing::Linear}};
  // 1.5 must give Linear, not truncate to 1, which is In.
  for (const Case& c : cases) EXPECT_EQ(emote::EasingFromValue(c.value), c.easing) << c.value;
}

}  // namespace
