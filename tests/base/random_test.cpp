#include <gtest/gtest.h>

#include "base/GRandom.h"

TEST(GRandom, FollowsTheClassicCRandRule) {
  // The first values of the C library's rand after srand(1) on Windows and in the C
  // standard's sample implementation.
  GRandSeed(1);
  EXPECT_EQ(41, GRand());
  EXPECT_EQ(18467, GRand());
  EXPECT_EQ(6334, GRand());
  GRandSeed(0);
  EXPECT_EQ(38, GRand());
  EXPECT_EQ(2531011u, GRandState());
  GRand();
  EXPECT_EQ(2531011u * 214013u + 2531011u, GRandState());
}
