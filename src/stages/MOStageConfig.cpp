#include "stages/MOStageConfig.h"

#include <algorithm>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/window.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/ConfigLayout.h"
#include "stages/MenuControls.h"
#include "stages/ScreenEntry.h"

using namespace config;

namespace {

constexpr char kBackgroundPicture[] = "spConfig";
constexpr char kShortcutPicture[] = "spshortcutkey";
constexpr int32_t kShortcutLayer = 5205;
constexpr uint32_t kShortcutFadeMs = 300;
constexpr int32_t kKeySoundSettings = 'V';
constexpr int32_t kHelpColumnX = 2;

// Left and right step through the three bottom buttons.
constexpr int32_t kBottomRow[] = {MOStageConfig::kBackButton, MOStageConfig::kShortcutButton,
                                  MOStageConfig::kSoundButton};

int32_t NextInBottomRow(int32_t id, int32_t direction) {
  for (int32_t i = 0; i < 3; ++i)
    if (kBottomRow[i] == id) return kBottomRow[(i + direction + 3) % 3];
  return -1;
}

// The shortcut page's one button (256) closes it.
void AddShortcutPageButton() {
  ButtonParams close = SheetButton(MOSystemMessageBox::kYesButton, 61, 670, 280, 40, 2, 722, kShortcutPicture);
  close.topmost = true;
  g_userInterface.AddButton(close);
}

}  // namespace

bool MOStageConfig::Step() {
  switch (mode_) {
    case kModeEnter:
      // The screen is built in the same frame.
      Enter();
      return true;
    case kModeBuild: Build(); break;
    case kModeActive: {
      g_layerControl.FreeGroup(kHelpLineGroup);
      for (const SliderTrack& slider : Sliders()) g_userInterface.SetValue(slider.id, SliderKnob(slider.id));
      const int32_t strip = HelpStrip(hovered_);
      if (strip >= 0) ShowHelpLine(kHelpColumnX, strip);
      break;
    }
    case kModeResetDialog: g_systemMessageBox.SetBoxValue(hovered_); break;
    default: break;
  }
  return false;
}

void MOStageConfig::Enter() {
  const int32_t found = SettingsFaceIndex();
  firstFont_ = found >= 0 ? found : 0;
  chosenFont_.clear();
  mode_ = kModeBuild;
}

// The screen comes up from black; the settings' face is written as the list spells it.
void MOStageConfig::Build() {
  Close();
  ReleaseHelpSheet(&helpSheet_);
  helpSheet_ = LoadHelpSheet();
  hovered_ = focused_ = -1;
  g_inputControl.ResetCursor();
  OnMouseMove();
  mode_ = kModeActive;
  ShowFromBlack(kScreenBackgroundLayer, kBackgroundPicture);
  const int32_t found = SettingsFaceIndex();
  if (found >= 0) {
    g_sysConfig.Record().SetFontFace(Faces()[static_cast<size_t>(found)]);
    firstFont_ = found;
  }
  DrawFontList();
  DrawFontSample();
}

void MOStageConfig::Close() {
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  AddControls();
  g_userInterface.UpdateButtons(-1);
  // A page or a dialog is open over the screen.
  if (mode_ == kModeShortcutPage || mode_ == kModeResetDialog) g_userInterface.DisableAllButtons();
  if (mode_ == kModeShortcutPage) AddShortcutPageButton();
}

void MOStageConfig::OnInput(int32_t code) {
  if (mode_ == kModeLeaving || !AcceptCode(code)) return;
  if (QuestionOpen()) {
    OnQuestionInput(code, false);
    return;
  }
  if ((code == kInputDrag || code == kInputLeftClick) && TakeSliderValue(hovered_)) {
    dragging_ = true;
    return;
  }
  OnMainInput(code);
}

// The knob follows the cursor; its place gives the setting.
bool MOStageConfig::TakeSliderValue(int32_t id) {
  const SliderTrack* slider = SliderOf(id);
  if (slider == nullptr || !g_userInterface.PressButton(id)) return false;
  WriteSetting(*slider, SliderSetting(id, g_userInterface.GetValue(id)), g_sysConfig.Record());
  return true;
}

void MOStageConfig::OnMainInput(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN: Press(hovered_); break;
    case kInputRightClick:
    case platform::VK_ESCAPE: Press(kBackButton); break;
    case platform::VK_PRIOR: ScrollFontList(-3); break;
    case platform::VK_NEXT: ScrollFontList(3); break;
    case kInputWheelUp: ScrollFontList(-1); break;
    case kInputWheelDown: ScrollFontList(1); break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT: OnLeftRight(code); break;
    case platform::VK_UP: Focus(NextInColumn(focused_, -1)); break;
    case platform::VK_DOWN: Focus(NextInColumn(focused_, 1)); break;
    case kKeySoundSettings: Press(kSoundButton); break;
    default:
      if (!SwitchScreenMode(code, true)) HoverFromCursor();
      break;
  }
}

void MOStageConfig::OnLeftRight(int32_t code) {
  const int32_t direction = code == platform::VK_LEFT ? -1 : 1;
  if (focused_ == -1) {
    Focus(0);
    return;
  }
  if (const RadioPair* pair = PairOf(focused_)) {
    Focus(pair->ids[0] == focused_ ? pair->ids[1] : pair->ids[0]);
    return;
  }
  if (const int32_t next = NextInBottomRow(focused_, direction); next >= 0) {
    Focus(next);
    return;
  }
  StepSlider(focused_, direction);
}

// Left moves every knob toward the track's left end: the text speed and wait values rise, the
// opacity falls.
void MOStageConfig::StepSlider(int32_t id, int32_t towardRight) {
  const SliderTrack* slider = SliderOf(id);
  if (slider == nullptr) return;
  SettingsRecord& settings = g_sysConfig.Record();
  const int32_t step = slider->inverted ? -towardRight : towardRight;
  // A damaged value steps from the end of the range it lies beyond.
  WriteSetting(*slider, std::clamp(ReadSetting(*slider, settings), 0, slider->top) + step, settings);
  g_userInterface.SetValue(id, SliderKnob(id));
}

void MOStageConfig::Press(int32_t id) {
  if (!g_userInterface.PressButton(id)) return;
  g_userInterface.UpdateButtons(-1);
  if (PairOf(id) != nullptr) {
    PressRadio(id);
    return;
  }
  if (TakeSliderValue(id)) return;
  if (id >= kFirstFontRow && id < kFirstFontRow + kFontRows) {
    ChooseFontRow(id - kFirstFontRow);
    return;
  }
  switch (id) {
    case kFontListUp:
    case kFontListDown:
      ScrollFontList(id == kFontListUp ? -1 : 1);
      Focus(id);
      break;
    case kResetButton:
      hovered_ = focused_ = -1;
      if (!AskConfirm(*this, kResetQuestion, kModeResetDialog)) ResetToDefaults();
      break;
    case kBackButton: LeaveToGame(); break;
    case kShortcutButton: OpenShortcutPage(); break;
    case kSoundButton: LeaveToSoundSettings(); break;
    case MOSystemMessageBox::kYesButton:
      if (mode_ == kModeShortcutPage)
        CloseQuestion(kModeActive);
      else
        ResetToDefaults();
      break;
    case MOSystemMessageBox::kNoButton: CloseQuestion(kModeActive); break;
    default: break;
  }
}

void MOStageConfig::PressRadio(int32_t id) {
  const RadioPair* pair = PairOf(id);
  const int32_t side = pair->ids[0] == id ? 0 : 1;
  if (pair->radioGroup == kScreenModeRadioGroup) {
    if (side == 0)
      g_sysMain.SetWindowed(false);
    else
      g_sysMain.SetFullScreen(false);
    return;
  }
  StoreSide(*pair, side, g_sysConfig.Record());
}

void MOStageConfig::OpenShortcutPage() {
  g_userInterface.DisableAllButtons();
  platform::Texture* page = g_textureControl.LoadPicture(g_graSystem.GetDevice(), kShortcutPicture, true, nullptr);
  LayerInfo layer = FullScreenLayer(kShortcutLayer, page);
  layer.group = MOSystemMessageBox::kLayerGroup;
  layer.alphaByte = 0;
  g_layerControl.SetLayer(layer);
  g_layerControl.FadeInLayer(kShortcutLayer, kShortcutFadeMs);
  mode_ = kModeShortcutPage;
  AddShortcutPageButton();
  hovered_ = focused_ = -1;
}

// The options of the config screen go back to their defaults (the sound settings keep theirs);
// the display goes back to a window.
void MOStageConfig::ResetToDefaults() {
  g_systemMessageBox.HideMessageBox();
  SettingsRecord& settings = g_sysConfig.Record();
  settings.SetVoiceContinues(0);
  g_sysMain.SetWindowed(false);
  g_sysConfig.SetDefaults();
  firstFont_ = 0;
  if (const int32_t found = SettingsFaceIndex(); found >= 0) firstFont_ = found;
  DrawFontList();
  DrawFontSample();
  mode_ = kModeActive;
  FinishStage(*this);
  hovered_ = focused_ = -1;
}

// Back: the settings file is written and the screen it came from comes back.
void MOStageConfig::LeaveToGame() {
  // A failed write keeps the old file; the options stay in force for this run.
  (void)g_sysConfig.SaveSystemData();
  LeaveFor(returnCode_, kStateConfig);
}

// The sound settings screen is entered with the config screen's code that also names where
// it came from; the settings file waits for a Back.
void MOStageConfig::LeaveToSoundSettings() { LeaveFor(kStateSound, HandOverCode(returnCode_, kCodeConfigFromPlay)); }

void MOStageConfig::LeaveFor(int32_t next, int32_t code) {
  LeaveSettingsScreen(&helpSheet_, next, code);
  mode_ = kModeLeaving;
  hovered_ = -1;
}
