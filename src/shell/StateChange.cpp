// State changes: the request (with its fade) and the change itself, in three steps: leave the
// old stage by the return code, prepare for the next state, enter it.
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOUserInterface.h"
#include "graphics/MOSysAnime.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/ReturnCodes.h"
#include "shell/SaveThumbnails.h"
#include "shell/FinishStage.h"
#include "text/MOSysMessage.h"

namespace {

constexpr int32_t kStateChangeFadeGroup = 109;
constexpr uint32_t kStateChangeFadeMs = 200;

// Layer groups of the screens, removed when their screen is left.
constexpr int32_t kSaveLoadGroups[] = {119, 118};
constexpr int32_t kConfigGroups[] = {121};
constexpr int32_t kSoundGroups[] = {120, 121};
constexpr int32_t kMapGroups[] = {123};
// Layer groups of the config and sound settings screens' texts: 70 to 78 and 70 to 75, laid
// out as the glyph renderer's text groups 10 to 18 and 10 to 15.
constexpr int32_t kFirstScreenTextLayerGroup = 70, kFirstScreenTextGroup = 10;
constexpr int32_t kConfigTextGroups = 9, kSoundTextGroups = 6;

// Groups hidden when the play screen is left for a menu screen: the message text and the
// message window's buttons; the text groups 0 to 4 are cleared.
constexpr int32_t kMessageTextGroup = 0, kMessageButtonGroup = 112;

// The indicator that the map restarts on the way back to play, at the message window's
// indicator place.
constexpr float kIndicatorX = 105, kIndicatorY = 654;
constexpr int32_t kIndicatorWidth = 126, kIndicatorHeight = 36;

template <size_t N>
void FreeGroups(const int32_t (&groups)[N]) {
  for (int32_t group : groups) g_layerControl.FreeGroup(group);
}

// The screen's texts go: the glyph renderer's text groups and the layer groups.
void FreeScreenTextLayers(int32_t count) {
  for (int32_t i = 0; i < count; ++i) g_fontControl.ClearTextGroup(kFirstScreenTextGroup + i);
  for (int32_t i = 0; i < count; ++i) g_layerControl.FreeGroup(kFirstScreenTextLayerGroup + i);
}

}  // namespace

void MOSysMain::RequestStateChange(int32_t next, int32_t code, bool immediate) {
  nextState_ = next;
  nextCode_ = code;
  changePending_ = true;
  // The thumbnail is the screen the player leaves for the save or load screen; switching
  // between those two keeps it, any other screen forgets it.
  bool toSlots = next == kStateSave || next == kStateLoad;
  bool fromSlots = state_ == kStateSave || state_ == kStateLoad;
  if (toSlots && !fromSlots) g_saveThumbnails.Capture();
  if (!toSlots) g_saveThumbnails.Release();
  if (immediate) {
    ApplyStateChange();
    return;
  }
  // The screen fades to black: a black cover on layer 6500 becomes opaque over 200 ms; the
  // frame routine applies the change when the cover is done.
  LayerInfo cover{};
  cover.id = kStateChangeCoverLayer;
  cover.group = kStateChangeFadeGroup;
  cover.width = static_cast<uint32_t>(width_);
  cover.height = static_cast<uint32_t>(height_);
  cover.visible = 1;
  g_layerControl.SetLayer(cover);
  g_layerControl.FadeInLayer(kStateChangeCoverLayer, kStateChangeFadeMs);
}

bool MOSysMain::StateChangeCoverDone() const {
  // The cover is opaque and has held for one frame once its animation bits are all clear.
  const LayerInfo* cover = g_layerControl.GetLayer(kStateChangeCoverLayer);
  return cover->inUse && cover->flags == 0;
}

void MOSysMain::ApplyStateChange() {
  int32_t next = nextState_;
  int32_t code = nextCode_;
  changePending_ = false;
  // Every way out of a stage removes the fade cover (an immediate change may cut a fade short).
  g_layerControl.FreeGroup(kStateChangeFadeGroup);
  LeaveStage(&next, &code);
  // A state without a stage would leave the main loop with nothing to run: such a request
  // returns to the play screen.
  if (next != kStateQuit && GetStage(next) == nullptr) next = kStatePlay;
  PrepareNextState(next, code);
  SetState(next);
  if (next != kStateQuit) GetStage(next)->SetReturnCode(code);
  g_inputControl.ClearCode();
  g_inputControl.ResetCursor();
}

// Step 1: the stage being left (named by the code) resets its mode and its layer groups go;
// the code becomes where that stage had been entered from; back in the play screen its
// message is drawn again, and the sound settings give back the sounds of the save state.
// Restoring a loaded slot joins here with the save restore.
void MOSysMain::LeaveStage(int32_t* next, int32_t* code) {
  MOStage* play = GetStage(kStatePlay);
  int32_t leaving = *code;
  switch (ScreenOfReturnCode(leaving)) {
    case kStateLogo: GetStage(kStateLogo)->Request(kMenuModeEnter); break;
    case kStateTitle: GetStage(kStateTitle)->Request(kMenuModeEnter); break;
    case kStatePlay: play->SetMode(*next == kStateRestart ? kPlayModeStart : kPlayModeRefresh); break;
    case kStateSave:
      GetStage(kStateSave)->Request(kMenuModeEnter);
      FreeGroups(kSaveLoadGroups);
      if (leaving == kStateSave) g_sysMessage.RedrawMessage();
      break;
    case kStateLoad: LeaveLoadScreen(next, leaving); break;
    case kStateConfig:
      GetStage(kStateConfig)->Request(kMenuModeEnter);
      FreeGroups(kConfigGroups);
      FreeScreenTextLayers(kConfigTextGroups);
      if (*next != kStateRestart && leaving == kStateConfig) g_sysMessage.RedrawMessage();
      break;
    case kStateSound:
      GetStage(kStateSound)->Request(kSoundModeLeft);
      FreeGroups(kSoundGroups);
      FreeScreenTextLayers(kSoundTextGroups);
      if (*next != kStateRestart) {
        if (leaving == kStateSound) g_sysMessage.RedrawMessage();
        RestoreSoundFromSave();
      }
      break;
    case kStateMap:
      GetStage(kStateMap)->Request(kMenuModeEnter);
      FreeGroups(kMapGroups);
      if (*next == kStatePlay) RestartPlayIndicator(play);
      break;
    default: break;
  }
  *code = RemapReturnCode(leaving);
}

// A game loaded while the script had handed control to the map goes back to the map (built
// again for the loaded game, skip and auto ended); any other load ends in the play screen.
void MOSysMain::LeaveLoadScreen(int32_t* next, int32_t code) {
  bool restored = false;
  if (pendingLoadSlot_ >= 0) {
    restored = g_sysSave.RestoreFromSlot(pendingLoadSlot_);
    // A slot refused whole leaves the running game as it was.
    if (!restored) MOSysSave::TellLoadFailed();
    pendingLoadSlot_ = -1;
  }
  MOStage* play = GetStage(kStatePlay);
  SettingsRecord& settings = g_sysConfig.Record();
  if (!restored && (*next == kStateTitle || *next == kStateRestart)) {
    // Without a loaded game the title is reached as asked.
  } else if (settings.MapFlag() == 1) {
    GetStage(kStateMap)->Request(kMapModeAfterLoad);
    settings.SetMapFlag(0);
    play->Request(kPlayRequestEndSkip);
    play->Request(kPlayRequestEndAuto);
  } else {
    *next = kStatePlay;
    play->SetMode(kPlayModeAfterLoad);
    // The loaded game's script runs on from its saved position (its message is shown again),
    // whatever the play screen was waiting for before.
    if (restored) play->Request(kPlayRequestRun);
  }
  GetStage(kStateLoad)->Request(kMenuModeEnter);
  FreeGroups(kSaveLoadGroups);
  bool handedOver = code == kCodeLoadFromPlay || code == kCodeLoadFromCardSelect || code == kCodeLoadFromMap;
  bool leftForTitle = !restored && (*next == kStateRestart || *next == kStateTitle);
  // A loaded game's script shows its own message: the one of the game left is not drawn again.
  if (restored)
    g_sysMessage.ClearMessageText();
  else if (!handedOver && !leftForTitle)
    g_sysMessage.RedrawMessage();
}

// Back from the map the play screen runs again, and the skip or auto indicator it showed
// before comes back.
void MOSysMain::RestartPlayIndicator(MOStage* play) {
  play->Request(kPlayRequestRun);
  const char* indicator = nullptr;
  switch (play->GetSubState()) {
    case kSubStateAuto: indicator = "AutoAnime"; break;
    case kSubStateSkip: indicator = "SkipAnime"; break;
    default: return;
  }
  g_sysAnime.StartAnime(indicator, kIndicatorX, kIndicatorY, kIndicatorWidth, kIndicatorHeight,
                        kIndicatorAnimeSlot, false, 1.0);
}

// Step 2: shared visuals and sounds are reset for the next state: the title and the sound
// settings stop the music and the ambient loops, every menu screen stops the voice.
void MOSysMain::PrepareNextState(int32_t next, int32_t code) {
  switch (next) {
    case kStateTitle:
    case kStateSound:
    case kStateSave:
    case kStateLoad:
    case kStateConfig:
    case kStateMap:
      if (next == kStateTitle || next == kStateSound) StopMusicAndAmbient();
      StopVoice();
      // The common reset: the indicator animations and any pending animation start end,
      // the message text and the message window's buttons are hidden.
      g_sysAnime.StopAnime(kIndicatorAnimeSlot);
      g_sysAnime.StopAnime(kClickAnimeSlot);
      g_sysAnime.ClearRequest();
      g_sysMessage.SetWindowShown(false);
      g_layerControl.SetGroupVisible(kMessageTextGroup, false);
      g_layerControl.SetGroupVisible(kMessageButtonGroup, false);
      g_sysMessage.ClearWindowTexts();
      if (code == kStatePlay || code == kStateMap) FinishStage(*GetStage(kStatePlay));
      break;
    case kStatePlay: g_sysMessage.SetWindowShown(true); break;
    case kStateQuit: g_userInterface.FreeAllButtons(); break;
    default: break;
  }
}
