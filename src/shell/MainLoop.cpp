// The main loop and the frame routine.
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysAnime.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/SaveThumbnails.h"
#include "sound/GDShow.h"

namespace {

// The main loop's way of taking messages while the play screen scrolls (mode 14).
constexpr int32_t kInteractivePumpingMode = kPlayModeBacklog;

void RunFrameAndRefresh(MOSysMain& sys) {
  sys.RunFrame();
  if (DeveloperWindows* developer = sys.GetDeveloperWindows()) developer->Refresh();
}

}  // namespace

void MOSysMain::RunMainLoop() {
  platform::MSG message;
  while (GetState() != kStateQuit) {
    MOStage* stage = GetStage(GetState());
    if (stage != nullptr && stage->GetMode() == kInteractivePumpingMode) {
      // Interactive pumping: a frame follows each up, down or drag input at once, so that
      // scrolling keeps up with the input.
      if (!platform::PeekMessage(&message, false)) {
        RunFrameAndRefresh(*this);
        continue;
      }
      while (platform::PeekMessage(&message, true)) {
        platform::DispatchMessage(message);
        int32_t code = g_inputControl.GetCode();
        if (code == platform::VK_UP || code == platform::VK_DOWN) {
          g_inputControl.ClearCode();
          RunFrameAndRefresh(*this);
        } else if (code == kInputDrag) {
          RunFrameAndRefresh(*this);
        }
      }
      continue;
    }
    while (platform::PeekMessage(&message, true)) platform::DispatchMessage(message);
    RunFrameAndRefresh(*this);
  }
}

bool MOSysMain::SkippingText() {
  if (GetState() != kStatePlay) return false;
  MOStage* play = GetStage(kStatePlay);
  if (play == nullptr || play->GetMode() != kPlayModeRunning) return false;
  switch (play->GetSubState()) {
    case kSubStateSkip:
    case kSubStateSkipStep:
    case kSubStateEffectWaitInSkip:  // a transition's end is taken up in the frame it comes
    case kSubStateAnimeStageInSkip:
      return true;
    default:
      return false;
  }
}

bool MOSysMain::RunFrame() {
  for (;;) {
    int32_t entryState = GetState();
    if (GetStage(entryState) == nullptr) return false;
    g_graSystem.BeginFrame();
    if (!g_graSystem.IsDeviceLost()) {
      // An automatic save of the last frame gets the picture that frame left on screen.
      g_saveThumbnails.FlushAuto(g_sysConfig.Record().AutoSaveRing());
      for (int pass = 0; pass < 2; ++pass) {
        while (MOStage* stage = GetStage(GetState())) {
          if (!stage->Step()) break;
        }
        if (GetState() == entryState) break;
      }
      UpdateLipSync();
      PollMovie();
      g_sysAnime.UpdateAnimes();
      g_layerControl.DrawFrame();
      // The change removes the cover (fade group) as it leaves the old stage.
      if (changePending_ && StateChangeCoverDone()) ApplyStateChange();
      g_graSystem.SetPaced(!SkippingText());
      g_graSystem.EndFrame();
      if (frameWatch_ && !frameWatch_()) frameWatch_ = nullptr;
      if (!IsVoicePlaying()) EndLipSync();
    }
    StartPendingMusic(0);
    RunMovieRequests();
    if (GetState() == entryState) return true;
  }
}
