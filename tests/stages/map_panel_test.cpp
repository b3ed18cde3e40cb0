// The map's status panel: the counter's digits and the cells of digits and icons in the
// sheet, with the values the sheet has no cell for held to the nearest one.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "stages/MapPanel.h"

namespace {

std::vector<int32_t> Digits(int32_t flag10) {
  auto digits = CounterDigits(flag10);
  return {digits.begin(), digits.end()};
}

TEST(MapPanel, CounterShowsOneHundredMinusTheFlagHeldToThreeDigits) {
  struct Case {
    int32_t flag10;
    std::vector<int32_t> digits;
  };
  const Case cases[] = {
      {3, {0, 9, 7}},          {0, {1, 0, 0}},        {100, {0, 0, 0}},  {99, {0, 0, 1}},
      {-899, {9, 9, 9}},       {-900, {9, 9, 9}},     {101, {0, 0, 0}},  {-57, {1, 5, 7}},
      {INT_MIN, {9, 9, 9}},    {INT_MAX, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Digits(c.flag10), c.digits) << "flag 10 = " << c.flag10;
}

TEST(MapPanel, DigitCellsLieInOneStripThirtyPixelsApart) {
  struct Case {
    int32_t digit;
    SheetCell cell;
  };
  const Case cases[] = {{0, {2, 752}},  {9, {272, 752}}, {7, {212, 752}},
                        {-1, {2, 752}}, {10, {272, 752}}, {INT_MIN, {2, 752}}};
  for (const Case& c : cases) {
    SheetCell cell = DigitCell(c.digit);
    EXPECT_EQ((std::vector<uint32_t>{cell.srcX, cell.srcY}), (std::vector<uint32_t>{c.cell.srcX, c.cell.srcY}))
        << "digit " << c.digit;
  }
}

TEST(MapPanel, IconCellsTakeTheFlagsRowWithinTheSheet) {
  struct Case {
    int32_t icon, row;
    uint32_t sheetHeight;
    SheetCell cell;
  };
  const Case cases[] = {
      {0, 2, 1024, {2, 900}},     {6, 0, 1024, {302, 800}}, {3, 3, 1024, {152, 950}},
      // A 1024-pixel sheet has rows 0 to 3 (the last ends at 998).
      {0, 4, 1024, {2, 950}},     {1, INT_MAX, 1024, {52, 950}}, {0, -1, 1024, {2, 800}},
      {2, INT_MIN, 1024, {102, 800}},
      // A sheet just tall enough for row 0, one too short for it, and no sheet at all.
      {0, 1, 848, {2, 800}},      {0, 1, 897, {2, 800}},     {0, 1, 898, {2, 850}},
      {0, 2, 100, {2, 800}},      {5, 3, 0, {252, 800}},
  };
  for (const Case& c : cases) {
    SheetCell cell = StatusIconCell(c.icon, c.row, c.sheetHeight);
    EXPECT_EQ((std::vector<uint32_t>{cell.srcX, cell.srcY}), (std::vector<uint32_t>{c.cell.srcX, c.cell.srcY}))
        << "icon " << c.icon << " row " << c.row << " sheet height " << c.sheetHeight;
  }
}

}  // namespace
