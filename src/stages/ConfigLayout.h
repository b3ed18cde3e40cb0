#pragma once
// The config screen's controls as data: the radio pairs with the settings they store, the
// sliders with their ranges, and the look-ups the screen's input needs.
#include <cstddef>
#include <cstdint>
#include <span>

class SettingsRecord;

namespace config {

constexpr char kButtonSheet[] = "spConfigButton";

// Two radio buttons storing one setting: a byte, or an int32 for the later options. The screen
// mode pair stores nothing itself: its buttons switch the display.
struct RadioPair {
  int32_t ids[2];
  int32_t x[2];
  int32_t y;
  int32_t srcX[2], srcY[2];
  int32_t radioGroup;
  size_t offset;
  bool wide;
  int32_t values[2];
};
constexpr int32_t kScreenModeRadioGroup = 0;

std::span<const RadioPair> RadioPairs();
// The pair holding a button, or null.
const RadioPair* PairOf(int32_t id);
// Which of the pair's buttons (0 or 1) the settings' value selects, or -1 for a value neither
// stores (a damaged settings file).
int32_t SelectedSide(const RadioPair& pair, const SettingsRecord& settings);
void StoreSide(const RadioPair& pair, int32_t side, SettingsRecord& settings);

// A slider: its setting (int32 or byte), range and whether its top value is at the left end.
struct SliderTrack {
  int32_t id;
  int32_t x, y;
  size_t offset;
  bool wide;
  int32_t top;
  bool inverted;
};
std::span<const SliderTrack> Sliders();
const SliderTrack* SliderOf(int32_t id);
int32_t ReadSetting(const SliderTrack& slider, const SettingsRecord& settings);
// Stores the value kept within the slider's range.
void WriteSetting(const SliderTrack& slider, int32_t value, SettingsRecord& settings);

}  // namespace config
