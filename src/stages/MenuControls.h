#pragma once
// Pieces the settings screens (config and sound settings) and the title share: the screen-mode
// keys, the yes/no answers, a toggle's on/off state, help areas that only feed the help line,
// the help line itself, and the arithmetic between a setting and its slider knob.
#include <cstdint>

#include "platform/gfx.h"

// F and W switch to full screen and window mode on every screen; true when the code was one of
// them.
bool SwitchScreenMode(int32_t code, bool skipMovieRestart);
// Buttons 256 (yes) and 257 (no) of the in-game message box.
bool IsAnswer(int32_t id);
// True when the toggle with this id is on (false for no such control).
bool ToggleIsOn(int32_t id);
// A help area: an input region over a label, hit-tested like a control but never drawn.
void AddHelpArea(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// The help line: strip `strip` of the column at srcX of the help sheet, on layer 2302 (group
// 121). The layer holds its own reference to the sheet, which freeing group 121 gives back.
constexpr int32_t kHelpLineGroup = 121;
void ShowHelpLine(int32_t srcX, int32_t strip);
// The help sheet held for the whole visit, so the per-frame help line never loads it from disk.
platform::Texture* LoadHelpSheet();
void ReleaseHelpSheet(platform::Texture** sheet);

// A slider's knob position for a setting, and the setting at a knob position. The knob travels
// `travel` pixels for settings 0 to `top`; an inverted slider has `top` at its left end. Both
// clamp: a setting outside its range (a damaged settings file) puts the knob at an end, and a
// position outside the track gives an end value.
int32_t KnobForSetting(int32_t setting, int32_t top, int32_t travel, bool inverted);
// A settings screen's slider looks: its sheet and the cells of the track and the knob.
struct SliderLook {
  const char* sheet;
  int32_t travel, trackHeight, trackSrcX, trackSrcY, knobWidth, knobHeight, knobSrcX, knobSrcY;
};
void AddSettingSlider(const SliderLook& look, int32_t id, int32_t x, int32_t y);
int32_t SettingAtKnob(int32_t position, int32_t top, int32_t travel, bool inverted);

// Leaving a settings screen: the help sheet goes back, the state change is asked for, and the
// input code and the remembered cursor are forgotten.
void LeaveSettingsScreen(platform::Texture** helpSheet, int32_t next, int32_t code);
// The code a settings screen hands over to the other with: its own code for "entered from
// play" (16 config, 20 sound settings); the next two when it was entered from the title (or a
// restart) and from the map.
int32_t HandOverCode(int32_t returnCode, int32_t fromPlayCode);
