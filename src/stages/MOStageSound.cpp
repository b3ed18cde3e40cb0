/*
 * Runs the sound settings screen from the settings record, which holds the volumes and mute flags
 * while the controls only mirror it. Step builds the screen once, then redraws icons, knobs and
 * help line from the record on later calls. Input goes first to an open question, then to a slider
 * under the cursor, then through OnMainInput to Press, which acts on buttons and toggles. Changes
 * re-level, start or stop the samples at once. Both ways out stop the samples before LeaveFor
 * blocks further input.
 */
#include "stages/MOStageSound.h"

#include <algorithm>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/window.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MenuControls.h"
#include "stages/ScreenEntry.h"

namespace {

constexpr char kBackgroundPicture[] = "spVolume";
constexpr int32_t kIconGroup = 120;
constexpr int32_t kHelpColumnX = 502;
constexpr int32_t kKeyConfig = 'C';

}  // namespace

bool MOStageSound::Step() {
  switch (mode_) {
    case kModeEnter:
    case kModeBuild: Build(); break;
    case kModeActive: {
      // Both groups are freed before redrawing, because a HelpStrip of -1 draws nothing and the
      // line of the control hovered before would otherwise stay.
      g_layerControl.FreeGroup(kIconGroup);
      g_layerControl.FreeGroup(kHelpLineGroup);
      ShowIcons();
      for (int32_t row = 0; row < kRows; ++row) g_userInterface.SetValue(row, KnobOfRow(row));
      const int32_t strip = HelpStrip(hovered_);
      if (strip >= 0) ShowHelpLine(kHelpColumnX, strip);
      break;
    }
    case kModeDefaultsDialog: g_systemMessageBox.SetBoxValue(hovered_); break;
    default: break;
  }
  return false;
}

void MOStageSound::Build() {
  playing_.fill(false);
  mode_ = kModeBuild;
  Close();
  // Drops a sheet kept from an earlier build before the pointer is overwritten; a null pointer is
  // left alone.
  ReleaseHelpSheet(&helpSheet_);
  helpSheet_ = LoadHelpSheet();
  ShowFromBlack(kScreenBackgroundLayer, kBackgroundPicture);
  hovered_ = focused_ = -1;
  g_inputControl.ResetCursor();
  mode_ = kModeActive;
  OnMouseMove();
}

// Clears the controls and adds them again. While the defaults question is open they come back
// disabled, so mode_ must be right before this runs.
void MOStageSound::Close() {
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  AddControls();
  g_userInterface.UpdateButtons(-1);
  if (mode_ == kModeDefaultsDialog) g_userInterface.DisableAllButtons();
}

void MOStageSound::OnInput(int32_t code) {
  if (mode_ == kModeLeaving || !AcceptCode(code)) return;
  if (QuestionOpen()) {
    OnQuestionInput(code, false);
    return;
  }
  // Sliders are tried before the general handling, since only this path sets dragging_. A click
  // elsewhere falls through to Press, a drag elsewhere to the hover update.
  if ((code == kInputDrag || code == kInputLeftClick) && TakeSliderValue(hovered_)) {
    dragging_ = true;
    return;
  }
  OnMainInput(code);
}

void MOStageSound::OnMainInput(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN: Press(hovered_); break;
    case kInputRightClick:
    case platform::VK_ESCAPE: Press(kBackButton); break;
    case kKeyConfig: Press(kConfigButton); break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT: OnLeftRight(code); break;
    case platform::VK_UP: Focus(FocusAbove(focused_)); break;
    case platform::VK_DOWN: Focus(FocusBelow(focused_)); break;
    default:
      if (!SwitchScreenMode(code, false)) HoverFromCursor();
      break;
  }
}

// On a slider the arrows change its volume by one, the focus staying; elsewhere they move it.
void MOStageSound::OnLeftRight(int32_t code) {
  const bool left = code == platform::VK_LEFT;
  if (!IsSlider(focused_)) {
    Focus(FocusBeside(focused_, left));
    return;
  }
  const int32_t row = focused_;
  // A damaged volume steps from 100.
  const int32_t volume = std::min<int32_t>(g_sysConfig.Record().U8(VolumeOffset(row)), kTopVolume);
  // SetVolume holds the ends: right at 100 asks for 101 and stays at 100, while left from a stored
  // 200 gives 99.
  SetVolume(row, volume + (left ? -1 : 1));
  g_userInterface.SetValue(row, KnobOfRow(row));
}

bool MOStageSound::TakeSliderValue(int32_t id) {
  // The slider test comes first so that a toggle is not pressed here and then a second time by
  // Press.
  if (!IsSlider(id) || !g_userInterface.PressButton(id)) return false;
  SetVolume(id, VolumeAtKnob(g_userInterface.GetValue(id)));
  return true;
}

// The volume is kept to 0 to 100; the master re-levels every sample, any other row its own.
void MOStageSound::SetVolume(int32_t row, int32_t volume) {
  g_sysConfig.Record().SetU8(VolumeOffset(row), static_cast<uint8_t>(std::clamp(volume, 0, kTopVolume)));
  if (row != 0) {
    Relevel(row);
    return;
  }
  for (int32_t other = 1; other < kRows; ++other) Relevel(other);
}

void MOStageSound::Press(int32_t id) {
  if (!g_userInterface.PressButton(id)) return;
  g_userInterface.UpdateButtons(-1);
  if (TakeSliderValue(id)) return;
  const int32_t row = RowOf(id);
  // PressButton has already switched the toggle, so ToggleIsOn gives the new state. Button 20 is
  // row 3, whose mute toggle is 37; if that row is muted, the button stays on and PressMute can
  // start the sample later.
  if (IsSampleButton(id)) {
    if (!ToggleIsOn(id)) {
      StopSample(row);
      playing_[static_cast<size_t>(row)] = false;
    } else if (ToggleIsOn(kFirstMuteToggle + row)) {
      PlaySample(row);
    }
    return;
  }
  if (IsMuteToggle(id)) {
    PressMute(row);
    return;
  }
  switch (id) {
    case kDefaultsButton:
      hovered_ = focused_ = -1;
      // AskConfirm returning false means no question was opened, so the defaults apply at once.
      if (!AskConfirm(*this, kDefaultsQuestion, kModeDefaultsDialog)) Defaults();
      break;
    case kBackButton:
      StopAllSamples();
      // A failed write keeps the old file; the volumes stay in force for this run.
      (void)g_sysConfig.SaveSystemData();
      LeaveFor(returnCode_, kStateSound);
      break;
    case kConfigButton:
      StopAllSamples();
      // The settings screen learns where this one was entered from, so the way back is kept. The
      // file is not written here; the changes stay in the record.
      LeaveFor(kStateConfig, HandOverCode(returnCode_, kCodeSoundFromPlay));
      break;
    case MOSystemMessageBox::kYesButton: Defaults(); break;
    case MOSystemMessageBox::kNoButton: CloseQuestion(kModeActive); break;
    default: break;
  }
}

// Unmuting the master brings back every sample whose button is on and whose row is not muted;
// muting it stops them all.
void MOStageSound::PressMute(int32_t row) {
  const bool heard = ToggleIsOn(kFirstMuteToggle + row);
  // A mute toggle that is on means the row is heard, so the stored flag is its opposite.
  g_sysConfig.Record().SetU8(VolumeOffset(row) + 100, heard ? 0 : 1);
  // Row 0 covers rows 1 to 16; row 5 covers only itself.
  const int32_t first = row == 0 ? 1 : row, last = row == 0 ? kRows - 1 : row;
  for (int32_t r = first; r <= last; ++r) {
    if (heard)
      ReconsiderSample(r);
    else
      StopSample(r);
  }
}

// The first sound preset, nothing muted, and that as the player's own copy.
void MOStageSound::Defaults() {
  g_systemMessageBox.HideMessageBox();
  g_sysConfig.ApplySoundPreset(0);
  SettingsRecord& settings = g_sysConfig.Record();
  for (int32_t i = 0; i < SettingsRecord::kMuteCount; ++i) settings.SetMuted(i, false);
  for (int32_t c = 0; c < SettingsRecord::kCharacterVoices; ++c) settings.SetCharacterVoiceOff(c, false);
  settings.StoreCustomSound();
  // Set before FinishStage, because Close disables the controls as long as the question's mode is
  // set.
  mode_ = kModeActive;
  StopAllSamples();
  playing_.fill(false);
  FinishStage(*this);
  hovered_ = focused_ = -1;
}

void MOStageSound::StopAllSamples() {
  for (int32_t row = 1; row < kRows; ++row) StopSample(row);
}

void MOStageSound::LeaveFor(int32_t next, int32_t code) {
  LeaveSettingsScreen(&helpSheet_, next, code);
  mode_ = kModeLeaving;
  hovered_ = -1;
}
