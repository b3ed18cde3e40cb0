// The sound settings screen's rows: their settings, controls and samples, the help strips
// and where the arrow keys lead.
#include <algorithm>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/SoundLevels.h"
#include "stages/MOStageSound.h"
#include "stages/MenuControls.h"

namespace {

constexpr char kButtonSheet[] = "spVolumeButton";
// A row's mute flag is the settings byte 100 past its volume byte, where 1 means muted. Row 3
// keeps its volume at offset 20, so its flag is at 120.
constexpr int32_t kMuteDistance = 100;

// A row's sample: the music, the test sound on the system handle, or a sound looping on a
// handle of its own.
enum class SampleKind { kNone, kMusic, kTestSound, kOnHandle };
// What one row controls: the offset of its volume byte in the settings record, and how its sample
// is started, stopped and levelled. The music row leaves handle at 0 because HandleOf asks the
// system for the current music handle instead.
struct Row {
  size_t volume;
  SampleKind kind;
  const char* sample;
  uint32_t handle;
};
// The index is the row number, which is also the id of the row's slider, so reordering entries
// moves controls, help areas and focus targets with them. Offsets cannot be worked out from the
// row, since they skip from 23 to 25 between rows 6 and 7. The looping samples each have a handle
// of their own, so one can be stopped or levelled without touching another, even where two rows
// use the same sound.
constexpr Row kRowTable[MOStageSound::kRows] = {
    {SettingsRecord::kMasterVolume, SampleKind::kNone, nullptr, 0},
    {SettingsRecord::kMusicVolume, SampleKind::kMusic, "01", 0},
    {SettingsRecord::kEffectVolume, SampleKind::kTestSound, "wse00034", soundlevels::kSystemHandle},
    {20, SampleKind::kOnHandle, "bap20", 0x50000},
    {21, SampleKind::kOnHandle, "bap20", 0x60000},
    {22, SampleKind::kOnHandle, "wlp00009", 0x70000},
    {23, SampleKind::kOnHandle, "wlp00002", 0x80000},
    {25, SampleKind::kOnHandle, "w000012a", 0x90000},
    {26, SampleKind::kOnHandle, "w000019b", 0xA0000},
    {27, SampleKind::kOnHandle, "w000022c", 0xB0000},
    {28, SampleKind::kOnHandle, "w000006d", 0xC0000},
    {29, SampleKind::kOnHandle, "w000073e", 0xD0000},
    {30, SampleKind::kOnHandle, "w000134f", 0xE0000},
    {31, SampleKind::kOnHandle, "w000026g", 0xF0000},
    {32, SampleKind::kOnHandle, "w000100h", 0x100000},
    {33, SampleKind::kOnHandle, "w000003i", 0x110000},
    {34, SampleKind::kOnHandle, "w000005j", 0x120000},
};

// The rows stand in three columns of seven, seven and three, 410 pixels apart.
constexpr int32_t kColumnFirstRow[] = {0, 7, 14};
constexpr int32_t kColumnPitch = 410, kRowPitch = 85;
int32_t ColumnOf(int32_t row) { return row < 7 ? 0 : row < 14 ? 1 : 2; }
int32_t LineOf(int32_t row) { return row - kColumnFirstRow[ColumnOf(row)]; }
float ColumnX(int32_t row, int32_t firstColumnX) {
  return static_cast<float>(firstColumnX + kColumnPitch * ColumnOf(row));
}
float LineY(int32_t row, int32_t firstY) { return static_cast<float>(firstY + kRowPitch * LineOf(row)); }

constexpr int32_t kSliderX = 80, kSliderY = 95, kTrackHeight = 32, kTrackSrcX = 455, kTrackSrcY = 852;
constexpr int32_t kKnobWidth = 19, kKnobHeight = 32, kKnobSrcX = 950, kKnobSrcY = 446;
constexpr int32_t kSampleX = 222, kMuteX = 317, kToggleY = 59, kToggleWidth = 86, kToggleHeight = 32;
constexpr int32_t kSampleSrcX = 2, kMuteSrcX = 90, kToggleSrcY = 2;

struct BottomButton {
  int32_t id;
  float x, y;
  int32_t srcX, srcY;
};
// These ids are also named in the focus methods and in HelpStrip, so a button added here needs its
// arrow-key targets and its help strip there.
constexpr BottomButton kBottomButtons[] = {
    {MOStageSound::kDefaultsButton, 939, 5, 2, 446},
    {MOStageSound::kBackButton, 61, 670, 566, 446},
    {MOStageSound::kConfigButton, 939, 670, 284, 446},
};

// Help areas over the row labels, by column: left edge and the widths of its areas.
constexpr int32_t kHelpAreaWidths[MOStageSound::kRows] = {78, 44, 66, 36, 142, 62, 147, 94, 112,
                                                          112, 78, 112, 146, 96, 77, 130, 114};
// The label columns do not keep the controls' pitch: their areas start at these x.
constexpr int32_t kHelpAreaX[] = {62, 438, 848};
constexpr int32_t kHelpAreaY = 64, kHelpAreaHeight = 24;
constexpr int32_t kHelpColumnX = 502;

// The characters' icons beside their rows' labels.
constexpr int32_t kFirstIconLayer = 2620, kIconGroup = 120, kIconSize = 32;
constexpr int32_t kIconX = 438, kIconSrcPitch = 34, kIconOffSrcY = 530, kIconOnSrcY = 564;
constexpr int32_t kCharacterRow = 7, kCharacters = 10;

SettingsRecord& Settings() { return g_sysConfig.Record(); }
// Goes through VolumeOffset, so the flag stays tied to the row's volume byte wherever the table
// puts it.
bool Muted(int32_t row) { return Settings().U8(MOStageSound::VolumeOffset(row) + kMuteDistance) == 1; }
uint32_t HandleOf(const Row& row) {
  return row.kind == SampleKind::kMusic ? g_sysMain.GetMusicHandle() : row.handle;
}

}  // namespace

// Slider ids are the row numbers themselves. Sample buttons start at row 1, because the master row
// has no sample, hence the one taken off their first id; mute toggles start at row 0. Other ids,
// such as the bottom buttons and help areas, give -1.
int32_t MOStageSound::RowOf(int32_t id) {
  if (IsSlider(id)) return id;
  if (IsSampleButton(id)) return id - (kFirstSampleButton - 1);
  if (IsMuteToggle(id)) return id - kFirstMuteToggle;
  return -1;
}

// The clamp keeps the table access in range for an id that has no row: -1 from RowOf reads the
// master's offset.
size_t MOStageSound::VolumeOffset(int32_t row) { return kRowTable[std::clamp(row, 0, kRows - 1)].volume; }

int32_t MOStageSound::VolumeAtKnob(int32_t knobPosition) {
  return SettingAtKnob(knobPosition, kTopVolume, kKnobTravel, false);
}

// The counterpart of VolumeAtKnob. Both pass the same top volume, knob travel and last flag, and
// must go on doing so, or a stored volume would not come back from the knob position it was shown
// at.
int32_t MOStageSound::KnobOfRow(int32_t row) {
  return KnobForSetting(Settings().U8(VolumeOffset(row)), kTopVolume, kKnobTravel, false);
}

// Sliders and help areas show the strips of their rows (master to ambient 0 to 6, the
// characters 12 to 21); the sample buttons, mute toggles and bottom buttons have one each.
int32_t MOStageSound::HelpStrip(int32_t hovered) {
  // Character rows jump five strips to leave 7 to 11 to the buttons: row 6 gives strip 6, row 7
  // gives 12 and row 16 gives 21.
  auto rowStrip = [](int32_t row) { return row < kCharacterRow ? row : row + 5; };
  if (IsSlider(hovered)) return rowStrip(hovered);
  if (hovered >= kFirstHelpArea && hovered <= kLastHelpArea) return rowStrip(hovered - kFirstHelpArea);
  if (IsSampleButton(hovered)) return 7;
  if (IsMuteToggle(hovered)) return 8;
  if (hovered >= kDefaultsButton && hovered <= kConfigButton) return 9 + hovered - kDefaultsButton;
  return -1;
}

// Going up climbs each column through slider and mute toggle in turn, and the bottom buttons join
// the columns into one ring: config, rows 16 to 14, defaults, rows 13 to 7, Back, rows 6 to 0,
// then config again. FocusBelow walks the same ring the other way, so a change to a link here
// needs its opposite there.
int32_t MOStageSound::FocusAbove(int32_t focused) {
  if (IsSlider(focused)) return kFirstMuteToggle + focused;
  if (IsSampleButton(focused) || IsMuteToggle(focused)) {
    const int32_t row = RowOf(focused);
    if (row == 0) return kConfigButton;
    if (row == 7) return kBackButton;
    if (row == 14) return kDefaultsButton;
    // A row number serves as a slider id, so this is the slider of the row above.
    return row - 1;
  }
  switch (focused) {
    case kDefaultsButton: return 13;
    case kBackButton: return 6;
    case kConfigButton: return 16;
    default: return kConfigButton;
  }
}

// A slider leads to the mute toggle of the next row, except at the foot of a column (rows 6, 13
// and 16), where it leads to a bottom button. That button goes on to the mute toggle at the head
// of the next column.
int32_t MOStageSound::FocusBelow(int32_t focused) {
  if (IsSlider(focused)) {
    if (focused == 6) return kBackButton;
    if (focused == 13) return kDefaultsButton;
    if (focused == 16) return kConfigButton;
    return kFirstMuteToggle + focused + 1;
  }
  if (IsSampleButton(focused) || IsMuteToggle(focused)) return RowOf(focused);
  switch (focused) {
    case kDefaultsButton: return kFirstMuteToggle + 14;
    case kBackButton: return kFirstMuteToggle + 7;
    case kConfigButton: return kFirstMuteToggle;
    default: return kFirstMuteToggle;
  }
}

// A sample button and its row's mute toggle face each other; so do Back and the config
// button. From anywhere else left goes to the master's mute toggle and right stays.
int32_t MOStageSound::FocusBeside(int32_t focused, bool left) {
  if (IsSampleButton(focused)) return kFirstMuteToggle + RowOf(focused);
  // The master's toggle is left out because row 0 would give the id just before the first sample
  // button, which AddControls never creates.
  if (IsMuteToggle(focused) && focused != kFirstMuteToggle) return kFirstSampleButton - 1 + RowOf(focused);
  if (focused == kBackButton) return kConfigButton;
  if (focused == kConfigButton) return kBackButton;
  return left ? kFirstMuteToggle : focused;
}

void MOStageSound::AddControls() {
  for (int32_t row = 1; row < kRows; ++row) {
    ButtonParams sample = SheetButton(kFirstSampleButton - 1 + row, ColumnX(row, kSampleX), LineY(row, kToggleY),
                                      kToggleWidth, kToggleHeight, kSampleSrcX, kToggleSrcY, kButtonSheet);
    // Taken from playing_, so a sample marked as started shows its button switched on when the
    // controls are built.
    sample.toggle = playing_[static_cast<size_t>(row)] ? kToggleOn : kToggleOff;
    g_userInterface.AddButton(sample);
  }
  for (int32_t row = 0; row < kRows; ++row) {
    ButtonParams mute = SheetButton(kFirstMuteToggle + row, ColumnX(row, kMuteX), LineY(row, kToggleY), kToggleWidth,
                                    kToggleHeight, kMuteSrcX, kToggleSrcY, kButtonSheet);
    // This toggle is on while the row is audible, the reverse of the stored flag. ReconsiderSample
    // relies on that sense.
    mute.toggle = Muted(row) ? kToggleOff : kToggleOn;
    g_userInterface.AddButton(mute);
  }
  constexpr SliderLook look{kButtonSheet, kKnobTravel, kTrackHeight, kTrackSrcX, kTrackSrcY,
                            kKnobWidth,   kKnobHeight, kKnobSrcX,   kKnobSrcY};
  for (int32_t row = 0; row < kRows; ++row)
    AddSettingSlider(look, row, static_cast<int32_t>(ColumnX(row, kSliderX)), static_cast<int32_t>(LineY(row, kSliderY)));
  // The knobs are set from the stored volumes after the sliders have been added under the same row
  // ids.
  for (int32_t row = 0; row < kRows; ++row) g_userInterface.SetValue(row, KnobOfRow(row));
  for (const BottomButton& button : kBottomButtons)
    g_userInterface.AddButton(SheetButton(button.id, button.x, button.y, 280, 40, button.srcX, button.srcY, kButtonSheet));
  for (int32_t row = 0; row < kRows; ++row)
    AddHelpArea(kFirstHelpArea + row, kHelpAreaX[ColumnOf(row)],
                static_cast<int32_t>(LineY(row, kHelpAreaY)), kHelpAreaWidths[row], kHelpAreaHeight);
}

void MOStageSound::ShowIcons() {
  for (int32_t c = 0; c < kCharacters; ++c) {
    platform::Texture* sheet = g_textureControl.LoadPicture(g_graSystem.GetDevice(), kButtonSheet, false, nullptr);
    if (sheet == nullptr) return;
    const bool off = Settings().CharacterVoiceOff(c);
    LayerInfo icon = PictureLayer(kFirstIconLayer + c, kIconGroup, sheet,
                                  static_cast<float>(kIconX + kColumnPitch * (c / 7)),
                                  static_cast<float>(kToggleY + kRowPitch * (c % 7)), kIconSize, kIconSize,
                                  static_cast<uint32_t>(2 + kIconSrcPitch * c), off ? kIconOffSrcY : kIconOnSrcY,
                                  kIconSize, kIconSize);
    g_layerControl.SetLayer(icon);
  }
}

// The row indexes the table unchecked, so callers must pass 0 to kRows - 1. The master row returns
// before playing_ is set, and the other kinds mark their row as playing.
void MOStageSound::PlaySample(int32_t row) {
  const Row& entry = kRowTable[row];
  switch (entry.kind) {
    case SampleKind::kMusic: g_sysMain.QueueMusic(entry.sample, 0); break;
    case SampleKind::kTestSound: g_sysMain.PlayTestSound(entry.sample); break;
    case SampleKind::kOnHandle: g_sysMain.PlayOnHandle(entry.sample, entry.handle, Settings().U8(entry.volume)); break;
    case SampleKind::kNone: return;
  }
  playing_[static_cast<size_t>(row)] = true;
}

// Stops the sound by the same kind that PlaySample started it with. The row must be in range here
// too, and playing_ is left as it is.
void MOStageSound::StopSample(int32_t row) {
  const Row& entry = kRowTable[row];
  switch (entry.kind) {
    case SampleKind::kMusic: g_sysMain.StopMusic(0); break;
    case SampleKind::kTestSound: g_sysMain.StopSystemSound(); break;
    case SampleKind::kOnHandle: g_sysMain.StopHandle(entry.handle); break;
    case SampleKind::kNone: break;
  }
}

// Starts the row's sample only if its sample button is on and its mute toggle is on, meaning
// audible. It never stops one, and the master row is turned away because it has no sample button.
void MOStageSound::ReconsiderSample(int32_t row) {
  if (row <= 0 || row >= kRows) return;
  if (ToggleIsOn(kFirstSampleButton - 1 + row) && ToggleIsOn(kFirstMuteToggle + row)) PlaySample(row);
}

// Applies the stored volume to the row's handle without restarting the sample, so the settings
// byte has to be written first. The music handle is looked up on each call rather than kept.
void MOStageSound::Relevel(int32_t row) {
  if (row <= 0 || row >= kRows) return;
  const Row& entry = kRowTable[row];
  g_sysMain.SetTestVolume(HandleOf(entry), Settings().U8(entry.volume));
}
