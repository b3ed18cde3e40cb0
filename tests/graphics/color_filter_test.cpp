/*
 * Feeds small pixel buffers to ApplyColorFilter and compares every byte that comes back. The first
 * test takes one row per filter kind, with colours written as red, green, blue and turned into the
 * stored byte order by Row. The second uses a picture larger than 1280 x 720 and a tiny one to
 * find the edge of the filtered area.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/ColorFilter.h"

namespace {

// One row of pixels given as (red, green, blue); alpha 77 must survive every filter.
std::vector<uint8_t> Row(std::initializer_list<std::array<int, 3>> rgb) {
  std::vector<uint8_t> row;
  for (const auto& p : rgb) row.insert(row.end(), {uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0]), 77});
  return row;
}

TEST(ColorFilter, KindsChangeColourAndKeepAlpha) {
  // Grey truncates each product before adding: 29 + 117 + 5 is 151, where truncating the sum would
  // give 152. Kind 3 then scales that 151 by 0.9, 0.7 and 0.4.
  struct Case {
    int kind;
    std::vector<uint8_t> before, after;
  } cases[] = {
      {5, Row({{10, 10, 10}, {40, 40, 40}, {30, 30, 30}}), Row({{10, 10, 10}, {30, 30, 30}, {0, 0, 0}})},
      {4, Row({{100, 200, 50}}), Row({{151, 151, 151}})},  // 117 + 29 + 5
      {9, Row({{100, 200, 50}}), Row({{151, 151, 151}})},
      {3, Row({{100, 200, 50}}), Row({{135, 105, 60}})},
      {8, Row({{0, 100, 255}}), Row({{255, 155, 0}})},
      {7, Row({{100, 200, 50}}), Row({{50, 255, 0}})},
      {6, Row({{1, 2, 3}}), Row({{1, 2, 3}})},
  };
  for (const Case& c : cases) {
    ColorFilterParam filter;
    filter.kind = c.kind;
    filter.redFactor = 0.5;
    filter.greenFactor = 2.0;
    filter.blueFactor = 0.0;
    std::vector<uint8_t> row = c.before;
    int width = static_cast<int>(row.size() / 4);
    ApplyColorFilter(filter, row.data(), width * 4, width, 1);
    EXPECT_EQ(row, c.after) << "kind " << c.kind;
  }
}

TEST(ColorFilter, CoversAtMostTheScreenAreaOfThePicture) {
  ColorFilterParam negative;
  negative.kind = 8;
  const int w = 1300, h = 730;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
  ApplyColorFilter(negative, pixels.data(), w * 4, w, h);
  // The buffer starts at 0, so 255 marks a filtered pixel.
  auto red = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * w + x) * 4 + 2]; };
  EXPECT_EQ(red(1279, 719), 255);
  EXPECT_EQ(red(1280, 0), 0);
  EXPECT_EQ(red(0, 720), 0);
  std::vector<uint8_t> small(3 * 2 * 4, 0);  // smaller than the screen: its own size only
  ApplyColorFilter(negative, small.data(), 12, 3, 2);
  EXPECT_EQ(small[(1 * 3 + 2) * 4 + 1], 255);
}

}  // namespace
