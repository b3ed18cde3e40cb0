// State changes: the request (with its fade) and the change itself, in three steps: leave the
// old stage by the return code, prepare for the next state, enter it.
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "shell/ReturnCodes.h"
#include "shell/FinishStage.h"

namespace {

constexpr int32_t kStateChangeFadeGroup = 109;
constexpr uint32_t kStateChangeFadeMs = 200;

}  // namespace

void MOSysMain::RequestStateChange(int32_t next, int32_t code, bool immediate) {
  nextState_ = next;
  nextCode_ = code;
  changePending_ = true;
  // The save-thumbnail capture (entering save or load) and its release (anything else) join
  // here with the save thumbnails.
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
  if (next != kStateQuit && (next < 0 || next >= kStateCount || GetStage(next) == nullptr)) next = kStatePlay;
  PrepareNextState(next, code);
  SetState(next);
  if (next != kStateQuit) GetStage(next)->SetReturnCode(code);
  g_inputControl.ClearCode();
  g_inputControl.ResetCursor();
}

// Step 1: the stage being left (named by the code) resets its mode; the code becomes where
// that stage had been entered from. The message-window redraw, the layer groups, the text
// groups, restoring a loaded slot and the sound restore of the sound settings join here with
// their subsystems.
void MOSysMain::LeaveStage(int32_t* next, int32_t* code) {
  MOStage* play = GetStage(kStatePlay);
  int32_t leaving = *code;
  switch (ScreenOfReturnCode(leaving)) {
    case kStateLogo: GetStage(kStateLogo)->Request(0); break;
    case kStateTitle: GetStage(kStateTitle)->Request(0); break;
    case kStatePlay: play->SetMode(*next == 1 ? 0 : 3); break;
    case kStateSave: GetStage(kStateSave)->Request(0); break;
    case kStateLoad:
      if (pendingLoadSlot_ >= 0) pendingLoadSlot_ = -1;  // restoring the slot joins here
      // The settings' map flag (the script handed control to the map screen) sends a load
      // back to the map once the settings exist; until then a load always ends in play.
      *next = kStatePlay;
      play->SetMode(7);
      GetStage(kStateLoad)->Request(0);
      break;
    case kStateConfig: GetStage(kStateConfig)->Request(0); break;
    case kStateSound: GetStage(kStateSound)->Request(1); break;
    case kStateMap:
      GetStage(kStateMap)->Request(0);
      if (*next == kStatePlay) play->Request(0);  // the auto/skip indicator restarts here
      break;
    default: break;
  }
  *code = RemapReturnCode(leaving);
}

// Step 2: shared visuals and sounds are reset for the next state. Stopping music, ambient
// loops and the voice, the indicator animations, the message window and the layer and text
// groups join here with their subsystems.
void MOSysMain::PrepareNextState(int32_t next, int32_t code) {
  switch (next) {
    case kStateTitle:
    case kStateSound:
    case kStateSave:
    case kStateLoad:
    case kStateConfig:
    case kStateMap:
      // The common reset: the auto/skip indicator animations and any pending animation
      // start end, layer groups 0 and 112 are hidden.
      g_sysAnime.StopAnime(90);
      g_sysAnime.StopAnime(91);
      g_sysAnime.ClearRequest();
      g_layerControl.SetGroupVisible(0, false);
      g_layerControl.SetGroupVisible(112, false);
      if (code == kStatePlay || code == kStateMap) FinishStage(*GetStage(kStatePlay));
      break;
    default: break;
  }
}
