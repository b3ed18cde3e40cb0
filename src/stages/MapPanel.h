#pragma once
// The map screen's status panel, cut from the map's button sheet: a three-digit counter
// showing 100 minus local flag 10, and seven status icons whose look (the row of the icon
// in the sheet) is the value of local flags 81 to 87. Values the sheet has no cell for are
// held to the nearest cell it has, so a damaged or unexpected flag never cuts outside it.
#include <array>
#include <cstdint>

struct SheetCell {
  uint32_t srcX = 0, srcY = 0;
  bool operator==(const SheetCell&) const = default;
};

constexpr int32_t kCounterDigitCount = 3, kStatusIconCount = 7;
// Cell sizes of the panel in the sheet.
constexpr uint32_t kDigitWidth = 28, kDigitHeight = 46, kIconSize = 48;

// The counter's digits, hundreds first. The counter (100 minus the flag) is held to 0..999.
std::array<int32_t, kCounterDigitCount> CounterDigits(int32_t flag10);
// The digit's cell in the digit strip.
SheetCell DigitCell(int32_t digit);
// The cell of icon 0..6 in the row given by its flag, for a sheet of this height: rows
// below 0 show row 0, rows below the sheet's end show its last whole row.
SheetCell StatusIconCell(int32_t icon, int32_t row, uint32_t sheetHeight);
