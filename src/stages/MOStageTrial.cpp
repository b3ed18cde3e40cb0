#include "stages/MOStageTrial.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOUserInterface.h"
#include "platform/window.h"
#include "script/MOSceMain.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MenuControls.h"
#include "stages/ScreenEntry.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {

constexpr char kBackgroundPicture[] = "pTrialMenu";
constexpr char kButtonPicture[] = "pTrialMenuButton";

// The buttons stand in a column at x 37, each cut from the sheet at its own place.
struct ButtonPlace {
  float y;
  int32_t srcX, srcY;
};
constexpr ButtonPlace kButtonPlaces[MOStageTrial::kButtonCount] = {
    {15, 2, 2}, {71, 436, 2}, {127, 2, 110}, {183, 436, 110}, {239, 2, 218}};
constexpr float kButtonX = 37;
constexpr int32_t kButtonWidth = 432, kButtonHeight = 52;

// Layer groups of the scene a new game starts without: transitions, cut-ins, characters,
// effects and the message window's buttons.
constexpr int32_t kSceneGroups[] = {101, 100, 110, 102, 103, 104, 112};
constexpr int32_t kTitleMusic = 13;

// Keys of the menu besides the arrows, Enter and Escape.
constexpr int32_t kKeyConfig = 'C', kKeyLoad = 'L', kKeySound = 'V';

}  // namespace

bool MOStageTrial::Step() {
  switch (mode_) {
    case kModeBuild: Build(); break;
    case kModeQuitDialog: g_systemMessageBox.SetBoxValue(hovered_); break;
    case kModeFirstWait: mode_ = kModeSecondWait; break;
    case kModeSecondWait: mode_ = kModeBuild; break;
    default: break;
  }
  return false;
}

// Every entry starts a new game's state and the title music; the title fades in from black.
void MOStageTrial::Build() {
  g_sysSave.ResetGame();
  g_sysMain.StopMovie();
  g_sysSelect.SetCounts(-1, -1);
  g_sysMain.StopMusic(1);
  g_sysMain.PlayMusic(kTitleMusic, 1, 1);
  Close();
  hovered_ = focused_ = -1;
  mode_ = kModeMenu;
  ShowFromBlack(kScreenBackgroundLayer, kBackgroundPicture);
}

void MOStageTrial::Close() {
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  for (int32_t id = 0; id < kButtonCount; ++id) {
    const ButtonPlace& place = kButtonPlaces[id];
    g_userInterface.AddButton(
        SheetButton(id, kButtonX, place.y, kButtonWidth, kButtonHeight, place.srcX, place.srcY, kButtonPicture));
  }
  g_userInterface.UpdateButtons(-1);
}

void MOStageTrial::OnInput(int32_t code) {
  if (mode_ == kModeLeaving || !AcceptCode(code)) return;
  if (mode_ == kModeMenu) OnMenuInput(code);
  else if (mode_ == kModeQuitDialog) OnQuestionInput(code, false);
}

void MOStageTrial::OnMenuInput(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN: Press(hovered_); break;
    case kInputRightClick:
    case platform::VK_ESCAPE: Press(kQuitButton); break;
    case platform::VK_LEFT:
    case platform::VK_UP: Focus(focused_ <= 0 ? kQuitButton : focused_ - 1); break;
    case platform::VK_RIGHT:
    case platform::VK_DOWN: Focus(focused_ >= kQuitButton ? kStartButton : focused_ + 1); break;
    case kKeyConfig: Press(kConfigButton); break;
    case kKeyLoad: Press(kLoadButton); break;
    case kKeySound: Press(kSoundButton); break;
    default:
      if (!SwitchScreenMode(code, false)) HoverFromCursor();
      break;
  }
}

void MOStageTrial::Press(int32_t id) {
  if (!g_userInterface.PressButton(id)) return;
  g_userInterface.UpdateButtons(-1);
  switch (id) {
    case kStartButton: StartNewGame(); break;
    case kLoadButton:
      StopTitleMusic();
      LeaveFor(kStateLoad);
      hovered_ = -1;
      break;
    case kConfigButton:
      StopTitleMusic();
      LeaveFor(kStateConfig);
      break;
    case kSoundButton:
      // The music plays on: the sound settings screen decides about it.
      LeaveFor(kStateSound);
      break;
    case kQuitButton:
      // The answer is chosen afresh: nothing of the menu stays hovered under the box.
      hovered_ = focused_ = -1;
      if (!AskConfirm(*this, kQuitQuestion, kModeQuitDialog)) Quit();
      break;
    case MOSystemMessageBox::kYesButton: Quit(); break;
    case MOSystemMessageBox::kNoButton: CloseQuestion(kModeMenu); break;
    default: break;
  }
}

void MOStageTrial::StopTitleMusic() {
  g_sysMain.CancelQueuedMusic();
  g_sysMain.StopMusic(1);
}

// The scenario runs from its first record in a scene of its own.
void MOStageTrial::StartNewGame() {
  g_sysMessage.ClearBacklog();
  StopTitleMusic();
  for (int32_t group : kSceneGroups) g_layerControl.FreeGroup(group);
  g_drawEffect.FreeTransitionLayers();
  g_otherEffect.SettleLayers();
  g_sceMain.SetPosition(MOSceMain::kFirstRecord);
  LeaveFor(kStatePlay);
  g_sysMain.GetStage(kStatePlay)->SetMode(kPlayModeStart);
  g_sysSave.ResetGame();
  // The developer flag window shows the new game's flags here with the developer windows.
  hovered_ = focused_ = -1;
}

// Input is blocked until the fade to the next screen has ended.
void MOStageTrial::LeaveFor(int32_t next) {
  mode_ = kModeLeaving;
  g_sysMain.RequestStateChange(next, kStateTitle, false);
}

// The main loop ends with the immediate change to the quit state.
void MOStageTrial::Quit() {
  g_systemMessageBox.HideMessageBox();
  mode_ = kModeLeaving;
  FinishStage(*this);
  g_sysMain.RequestStateChange(kStateQuit, kStateTitle, true);
}
