#include "stages/MapPanel.h"

#include <algorithm>

namespace {

constexpr int64_t kCounterBase = 100, kCounterMax = 999;
// The digit strip: digit d at (d x 30 + 2, 752).
constexpr uint32_t kDigitStride = 30, kDigitStripX = 2, kDigitStripY = 752;
// The icons: icon i in row r at (i x 50 + 2, 800 + 50 r).
constexpr uint32_t kIconStride = 50, kIconStripX = 2, kIconStripY = 800;

}  // namespace

std::array<int32_t, kCounterDigitCount> CounterDigits(int32_t flag10) {
  // In 64 bits, so that the flag's extremes cannot overflow the subtraction.
  int64_t value = std::clamp<int64_t>(kCounterBase - flag10, 0, kCounterMax);
  return {static_cast<int32_t>(value / 100), static_cast<int32_t>(value % 100 / 10), static_cast<int32_t>(value % 10)};
}

SheetCell DigitCell(int32_t digit) {
  uint32_t d = static_cast<uint32_t>(std::clamp(digit, 0, 9));
  return {d * kDigitStride + kDigitStripX, kDigitStripY};
}

SheetCell StatusIconCell(int32_t icon, int32_t row, uint32_t sheetHeight) {
  uint32_t i = static_cast<uint32_t>(std::clamp(icon, 0, kStatusIconCount - 1));
  int32_t lastRow = 0;
  if (sheetHeight >= kIconStripY + kIconSize) lastRow = static_cast<int32_t>((sheetHeight - kIconStripY - kIconSize) / kIconStride);
  uint32_t r = static_cast<uint32_t>(std::clamp(row, 0, lastRow));
  return {i * kIconStride + kIconStripX, kIconStripY + r * kIconStride};
}
