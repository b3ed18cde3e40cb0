// Colour filters over a motion file's pixels: each kind's pixel function, and the filter
// applied to a motion file image before it is loaded.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/GRandom.h"
#include "emote/MotionModel.h"
#include "emote/motion_samples.h"
#include "graphics/EmoteFilter.h"
#include "graphics/MOGraSystem.h"

namespace {

using Pixels = std::vector<uint8_t>;  // B, G, R, A

// Takes the pixels by value, so the caller's row stays unfiltered and can serve as input again.
Pixels Filtered(const ColorFilterParam& filter, Pixels pixels) {
  FilterMotionPixels(filter, pixels.data(), pixels.size());
  return pixels;
}

TEST(EmoteFilter, EachKindChangesThePixelAsItsRuleSays) {
  // Stored as blue 10, green 200, red 100. The filter's factors are listed red, green, blue, so
  // the multiply case gives red 300, held at 255, green 100 and blue 10.
  const Pixels one = {10, 200, 100, 77};
  struct Case {
    const char* what;
    ColorFilterParam filter;
    Pixels in, expected;
  } cases[] = {
      // 100 x 0.298912 + 200 x 0.586611 + 10 x 0.114478 = 148.36, truncated once.
      {"grey", {4, 0, 0, 0}, one, {148, 148, 148, 77}},
      {"sepia: grey, then red x 0.9, green x 0.7, blue x 0.4", {3, 0, 0, 0}, one, {59, 103, 133, 77}},
      {"multiply, held at 255", {7, 3.0, 0.5, 1.0}, one, {10, 100, 255, 77}},
      {"negative", {8, 0, 0, 0}, one, {245, 55, 155, 77}},
      {"no filter", {0, 0, 0, 0}, one, one},
      {"a kind without a pixel function", {6, 0, 0, 0}, one, one},
      // The first and the last pixel stay; the others take the difference to the next pixel
      // as it was before filtering.
      {"edge",
       {5, 0, 0, 0},
       {1, 1, 1, 255, 50, 10, 30, 255, 20, 40, 30, 200, 0, 0, 0, 9},
       {1, 1, 1, 255, 30, 30, 0, 255, 20, 40, 30, 200, 0, 0, 0, 9}},
      {"a trailing part pixel is left", {8, 0, 0, 0}, {10, 200, 100, 77, 5, 6}, {245, 55, 155, 77, 5, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(Filtered(c.filter, c.in), c.expected) << c.what;
}

TEST(EmoteFilter, NoiseDrawsFromTheEngineGenerator) {
  constexpr int kCount = 200;
  // Seeding twice with 7 replays the same numbers: the first pass records them, the second lets
  // the filter use them. This holds only while the filter takes exactly one number per pixel, in
  // pixel order; an extra draw would shift all later expectations.
  GRandSeed(7);
  std::array<int32_t, kCount> draws{};
  for (int32_t& r : draws) r = GRand() % 16;
  GRandSeed(7);
  Pixels pixels = Filtered({9, 0, 0, 0}, Pixels(kCount * 4, 100));
  int darker = 0, brighter = 0;
  for (int i = 0; i < kCount; ++i) {
    // Grey first (100 stays 100), then 1 in 16 darkens to 40, 5 in 16 brighten to 120.
    uint8_t expected = draws[i] == 1 ? 40 : (draws[i] == 0 || (draws[i] >= 2 && draws[i] <= 5)) ? 120 : 100;
    darker += expected == 40, brighter += expected == 120;
    for (int c = 0; c < 3; ++c) ASSERT_EQ(pixels[i * 4 + c], expected) << "pixel " << i << " draw " << draws[i];
    ASSERT_EQ(pixels[i * 4 + 3], 100) << "alpha of pixel " << i;
  }
  // Makes sure the 200 draws reached both special outcomes; otherwise the loop could pass on
  // unchanged grey alone.
  EXPECT_GT(darker, 0);
  EXPECT_GT(brighter, 0);
}

TEST(EmoteFilter, AppliedToAMotionFileChangesItsPixelsOnly) {
  emote::MotionModel model = testsupport::ThreePartModel();
  std::vector<uint8_t> image = testsupport::MotionBytes(model);
  size_t offset = 0, count = 0;
  // Pixels begin at offset, and the comparisons below take everything from there to the end of the
  // image as pixel data.
  ASSERT_TRUE(emote::FindMotionPixels(image.data(), image.size(), &offset, &count));
  const std::vector<uint8_t> before = image;

  MOGraSystem::ApplyEmoteFilter(image.data(), image.size(), nullptr);
  EXPECT_EQ(image, before) << "no filter";

  // The expected bytes come from running the pixel function on a copy of the old pixels, so this
  // checks where the filter is applied; the rules themselves are checked above.
  ColorFilterParam negative{8, 0, 0, 0};
  MOGraSystem::ApplyEmoteFilter(image.data(), image.size(), &negative);
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + static_cast<ptrdiff_t>(offset), before.begin()))
      << "the tables are left alone";
  Pixels expected(before.begin() + static_cast<ptrdiff_t>(offset), before.end());
  FilterMotionPixels(negative, expected.data(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin() + static_cast<ptrdiff_t>(offset)));
  // Without this, a sample whose pixels the filter leaves unchanged would let the comparison above
  // pass with nothing applied.
  EXPECT_NE(expected, Pixels(before.begin() + static_cast<ptrdiff_t>(offset), before.end()));

  // Bytes that are no motion file must come back unchanged even with a filter in force.
  std::vector<uint8_t> notMotion(64, 7);
  MOGraSystem::ApplyEmoteFilter(notMotion.data(), notMotion.size(), &negative);
  EXPECT_EQ(notMotion, std::vector<uint8_t>(64, 7));
}

}  // namespace
