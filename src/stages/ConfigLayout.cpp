// The config screen's layout: controls, help areas, help strips and the focus order of the
// up and down keys.
#include "stages/ConfigLayout.h"

#include <algorithm>
#include <array>

#include "core/SettingsRecord.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "stages/MOStageConfig.h"
#include "stages/MenuControls.h"

namespace config {
namespace {

constexpr int32_t kRadioWidth = 194, kRadioHeight = 53;

// The order of ids, x, source cells and values within a row is what makes index 0 the left button
// and 1 the right. A values entry of {1, 0} therefore means the left button stores 1, as for
// buttons 11 and 12, while buttons 3 and 4 store 0 and 2. The screen mode row's offset and values
// are only read, to light the button of the current mode.
constexpr RadioPair kPairs[] = {
    {{0, 1}, {58, 268}, 85, {2, 198}, {2, 2}, kScreenModeRadioGroup, SettingsRecord::kScreenMode, false, {0, 1}},
    {{3, 4}, {58, 268}, 170, {394, 590}, {2, 2}, 1, SettingsRecord::kEffectSetting, false, {0, 2}},
    {{5, 6}, {58, 268}, 255, {786, 2}, {2, 167}, 2, SettingsRecord::kSkipUnread, false, {1, 0}},
    {{7, 8}, {58, 268}, 340, {198, 394}, {167, 167}, 3, SettingsRecord::kSkipAfterChoice, false, {1, 0}},
    {{11, 12}, {58, 268}, 425, {590, 786}, {167, 167}, 5, SettingsRecord::kMoviesOn, false, {1, 0}},
    {{9, 10}, {698, 908}, 340, {590, 786}, {167, 167}, 7, SettingsRecord::kVoiceContinues, true, {0, 1}},
    {{16, 17}, {698, 908}, 425, {2, 198}, {332, 332}, 6, SettingsRecord::kBacklogStyle, true, {0, 1}},
    {{18, 19}, {698, 908}, 510, {394, 590}, {332, 332}, 4, SettingsRecord::kConfirmations, false, {1, 0}},
};

// The second to last number is the highest setting and the last flag puts it at the left end, so
// text speed runs from 200 at the left down to 0 at the right, while opacity rises to 255. 255 is
// also the most a byte setting can hold, so a byte slider must not get a higher top.
constexpr SliderTrack kSliders[] = {
    {MOStageConfig::kTextSpeedSlider, 76, 520, SettingsRecord::kTextSpeed, true, 200, true},
    {MOStageConfig::kAutoWaitSlider, 76, 605, SettingsRecord::kAutoWait, true, 50, true},
    {MOStageConfig::kOpacitySlider, 716, 605, SettingsRecord::kWindowOpacity, false, 255, false},
};
constexpr int32_t kTrackHeight = 32, kTrackSrcX = 452, kTrackSrcY = 817;
constexpr int32_t kKnobWidth = 19, kKnobHeight = 32, kKnobSrcX = 976, kKnobSrcY = 497;

// A button with no setting of its own. The font rows' x of 719 and their step of 30 equal kRowX
// and kRowPitch in ConfigFontList.cpp, so moving the rows means moving the names written over them
// too.
struct PlainButton {
  int32_t id;
  float x, y;
  int32_t width, height, srcX, srcY;
  bool topmost;
};
// The font controls, then the bottom and top buttons.
constexpr PlainButton kPlainButtons[] = {
    {MOStageConfig::kFontHeader, 704, 92, 456, 38, 10, 746, false},
    {MOStageConfig::kFirstFontRow + 0, 719, 182, 426, 28, 284, 581, true},
    {MOStageConfig::kFirstFontRow + 1, 719, 212, 426, 28, 284, 581, true},
    {MOStageConfig::kFirstFontRow + 2, 719, 242, 426, 28, 284, 581, true},
    {MOStageConfig::kFirstFontRow + 3, 719, 272, 426, 28, 284, 581, true},
    {MOStageConfig::kFontListUp, 1166, 173, 62, 62, 848, 497, false},
    {MOStageConfig::kFontListDown, 1166, 247, 62, 62, 912, 497, false},
    {MOStageConfig::kResetButton, 939, 5, 280, 40, 2, 497, false},
    {MOStageConfig::kBackButton, 61, 670, 280, 40, 284, 497, false},
    {MOStageConfig::kShortcutButton, 500, 670, 280, 40, 566, 497, false},
    {MOStageConfig::kSoundButton, 939, 670, 280, 40, 2, 581, false},
};

// Areas that only answer hovering: their ids appear in kHelpStrips but in no stop of kColumnOrder,
// so the up and down keys pass them by.
struct HelpArea {
  int32_t id, x, y, width;
};
constexpr HelpArea kHelpAreas[] = {
    {67, 37, 55, 109},  {68, 37, 140, 109},  {69, 37, 225, 148},  {70, 37, 310, 277},  {78, 37, 395, 158},
    {71, 37, 481, 241}, {72, 37, 567, 320},  {73, 679, 56, 159},  {74, 679, 141, 161}, {79, 679, 310, 158},
    {75, 679, 395, 286}, {76, 679, 480, 170}, {77, 679, 566, 316},
};
constexpr int32_t kHelpAreaHeight = 29;

// Both ends are inclusive, and several entries may share one strip.
struct HelpStripOf {
  int32_t first, last, strip;
};
// Hovered control (a range of ids) and its strip of the help sheet's first column.
constexpr HelpStripOf kHelpStrips[] = {
    {67, 67, 0},  {0, 0, 1},    {1, 1, 2},    {68, 68, 3},  {3, 3, 4},    {4, 4, 5},    {69, 69, 6},
    {5, 5, 7},    {6, 6, 8},    {70, 70, 9},  {7, 7, 10},   {8, 8, 11},   {79, 79, 12}, {9, 9, 13},
    {10, 10, 14}, {48, 48, 15}, {20, 20, 16}, {71, 71, 16}, {25, 25, 17}, {72, 72, 17}, {73, 74, 18},
    {52, 52, 19}, {53, 59, 20}, {75, 75, 21}, {16, 16, 22}, {17, 17, 23}, {76, 76, 24}, {18, 18, 25},
    {19, 19, 26}, {35, 35, 27}, {77, 77, 27}, {45, 45, 28}, {47, 47, 29}, {49, 49, 30}, {78, 78, 31},
    {11, 11, 32}, {12, 12, 33},
};

// The up/down order: a stop is a pair (entered at the button of the settings' value) or one or
// two single controls (the first is where the focus lands).
struct Stop {
  // A single control without a partner has -1 in the second place. In a pair the ids must stand in
  // the same order as in kPairs, because LandingOf indexes them with that table's side.
  int32_t ids[2];
  bool pair;
};
constexpr Stop kColumnOrder[] = {
    {{0, 1}, true},   {{3, 4}, true},   {{5, 6}, true},   {{7, 8}, true},   {{11, 12}, true},
    {{20, -1}, false}, {{25, -1}, false}, {{47, 48}, false}, {{45, -1}, false}, {{53, -1}, false},
    {{54, -1}, false}, {{55, -1}, false}, {{56, -1}, false}, {{61, -1}, false}, {{62, -1}, false},
    {{9, 10}, true},  {{16, 17}, true}, {{18, 19}, true}, {{35, -1}, false}, {{49, -1}, false},
};
constexpr int32_t kStopCount = static_cast<int32_t>(std::size(kColumnOrder));

int32_t StopOf(int32_t id) {
  // Without the test for id >= 0, an unfocused screen (-1) would match the empty second place of
  // the stop for control 20.
  for (int32_t i = 0; i < kStopCount; ++i)
    if (id >= 0 && (kColumnOrder[i].ids[0] == id || kColumnOrder[i].ids[1] == id)) return i;
  return -1;
}

// The control the focus lands on at a stop.
int32_t LandingOf(const Stop& stop) {
  if (!stop.pair) return stop.ids[0];
  // Not checked for null: each stop marked as a pair has its ids in kPairs, and a new one must
  // keep to that.
  const RadioPair* pair = PairOf(stop.ids[0]);
  // A value that neither button stores gives -1, which lands on the first button.
  int32_t side = SelectedSide(*pair, g_sysConfig.Record());
  return stop.ids[side == 1 ? 1 : 0];
}

}  // namespace

std::span<const RadioPair> RadioPairs() { return kPairs; }

const RadioPair* PairOf(int32_t id) {
  for (const RadioPair& pair : kPairs)
    if (pair.ids[0] == id || pair.ids[1] == id) return &pair;
  return nullptr;
}

// With values {0, 2}, a stored 2 gives side 1 and a stored 1 gives -1. AddControls then lights
// neither button.
int32_t SelectedSide(const RadioPair& pair, const SettingsRecord& settings) {
  const int32_t value = pair.wide ? settings.I32(pair.offset) : settings.U8(pair.offset);
  for (int32_t side = 0; side < 2; ++side)
    if (pair.values[side] == value) return side;
  return -1;
}

void StoreSide(const RadioPair& pair, int32_t side, SettingsRecord& settings) {
  // The side must be 0 or 1; the -1 that SelectedSide can return would index outside the array.
  const int32_t value = pair.values[side];
  if (pair.wide)
    settings.SetI32(pair.offset, value);
  else
    settings.SetU8(pair.offset, static_cast<uint8_t>(value));
}

std::span<const SliderTrack> Sliders() { return kSliders; }

const SliderTrack* SliderOf(int32_t id) {
  for (const SliderTrack& slider : kSliders)
    if (slider.id == id) return &slider;
  return nullptr;
}

// The value comes back as stored, even outside the range, so StepSlider clamps it before adding
// its step.
int32_t ReadSetting(const SliderTrack& slider, const SettingsRecord& settings) {
  return slider.wide ? settings.I32(slider.offset) : settings.U8(slider.offset);
}

void WriteSetting(const SliderTrack& slider, int32_t value, SettingsRecord& settings) {
  // Clamping comes before the narrowing to a byte: one step above an opacity of 255 is kept at
  // 255, where a bare cast of 256 would give 0. StepSlider relies on this at both ends.
  const int32_t kept = std::clamp(value, 0, slider.top);
  if (slider.wide)
    settings.SetI32(slider.offset, kept);
  else
    settings.SetU8(slider.offset, static_cast<uint8_t>(kept));
}

}  // namespace config

using namespace config;

// Close frees the old buttons before calling this, so the whole set is rebuilt from the settings
// record.
void MOStageConfig::AddControls() {
  const SettingsRecord& settings = g_sysConfig.Record();
  for (const RadioPair& pair : kPairs) {
    const int32_t selected = SelectedSide(pair, settings);
    for (int32_t side = 0; side < 2; ++side) {
      ButtonParams button = SheetButton(pair.ids[side], static_cast<float>(pair.x[side]), static_cast<float>(pair.y),
                                        kRadioWidth, kRadioHeight, pair.srcX[side], pair.srcY[side], kButtonSheet);
      button.toggle = side == selected ? kToggleOn : kToggleOff;
      button.radioGroup = pair.radioGroup;
      g_userInterface.AddButton(button);
    }
  }
  constexpr SliderLook look{kButtonSheet, kKnobTravel, kTrackHeight, kTrackSrcX, kTrackSrcY,
                            kKnobWidth,   kKnobHeight, kKnobSrcX,   kKnobSrcY};
  for (const SliderTrack& track : kSliders) AddSettingSlider(look, track.id, track.x, track.y);
  for (const PlainButton& plain : kPlainButtons) {
    ButtonParams button =
        SheetButton(plain.id, plain.x, plain.y, plain.width, plain.height, plain.srcX, plain.srcY, kButtonSheet);
    button.topmost = plain.topmost;
    g_userInterface.AddButton(button);
  }
  for (const HelpArea& area : kHelpAreas) AddHelpArea(area.id, area.x, area.y, area.width, kHelpAreaHeight);
  // The knobs are set once the sliders have been added, from the same record that lit the radio
  // buttons.
  for (const SliderTrack& track : kSliders) g_userInterface.SetValue(track.id, SliderKnob(track.id));
}

// An id that is no slider gives 0, which can also be a real setting; callers that must tell them
// apart use SliderOf.
int32_t MOStageConfig::SliderSetting(int32_t slider, int32_t knobPosition) {
  const SliderTrack* track = SliderOf(slider);
  return track ? SettingAtKnob(knobPosition, track->top, kKnobTravel, track->inverted) : 0;
}

int32_t MOStageConfig::SliderKnob(int32_t slider) {
  const SliderTrack* track = SliderOf(slider);
  if (track == nullptr) return 0;
  return KnobForSetting(ReadSetting(*track, g_sysConfig.Record()), track->top, kKnobTravel, track->inverted);
}

// The first matching range wins. Control 55 lies in 53 to 59 and gives strip 20; the list arrows
// 61 and 62 lie in no range and give -1, so no help line is shown.
int32_t MOStageConfig::HelpStrip(int32_t hovered) {
  for (const HelpStripOf& entry : kHelpStrips)
    if (hovered >= entry.first && hovered <= entry.last) return entry.strip;
  return -1;
}

// Either control of a stop counts as being at it: from 47 or 48, down goes on to 45.
int32_t MOStageConfig::NextInColumn(int32_t focused, int32_t direction) {
  const int32_t at = StopOf(focused);
  int32_t next = 0;
  // With no focus, or focus on a control outside the order, down enters at the first stop and up
  // at the last, which is control 49.
  if (at < 0)
    next = direction < 0 ? kStopCount - 1 : 0;
  else
    next = (at + direction + kStopCount) % kStopCount;
  // Adding the count first keeps the remainder from going negative: up from stop 0 gives (0 - 1 +
  // 20) % 20 = 19. The landing is worked out at the time of the key press, so a pair is entered at
  // its current value.
  return LandingOf(kColumnOrder[next]);
}
