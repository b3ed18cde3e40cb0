// The play screen's frame: its modes, the sub-state machine of the running screen (run the
// script, or wait for an effect, a timer, the movie, skip and auto reading) and the requests
// by which the script and the shell set the sub-state.
#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"
#include "platform/host.h"
#include "platform/window.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "shell/ShellScriptHost.h"
#include "stages/MOStagePlay.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {
// The skip and auto indicator's layers.
constexpr int32_t kIndicatorGroup = 117;
constexpr int32_t kMasterMute = 0, kVoiceMute = 2;
}  // namespace

// The first Step after this runs through start, restart and running in one call, because those
// cases fall through.
void MOStagePlay::Create() {
  mode_ = kPlayModeStart;
  subState_ = kSubStateRun;
  OnInputRelease();
}

// Mode changes are settled here, and only the start, restart and running modes reach the sub-state
// machine. The result is true just after a load or a return from the map, where this step only
// prepared the state and ran no script.
bool MOStagePlay::Step() {
  bool again = false;
  switch (mode_) {
    case kPlayModeStart:
      mode_ = kPlayModeRestart;
      subState_ = kSubStateRun;
      OnInputRelease();
      [[fallthrough]];
    case kPlayModeRestart:
      // The mode is set first, then the old screen is closed and the window shown, and the
      // sub-state runs in the same frame.
      mode_ = kPlayModeRunning;
      Close();
      g_sysMessage.SetWindowShown(true);
      [[fallthrough]];
    case kPlayModeRunning: StepSubState(); break;
    case kPlayModeRefresh:
      mode_ = kPlayModeRunning;
      OnMouseMove();
      break;
    case kPlayModeAfterLoad:
      OnInputRelease();
      mode_ = kPlayModeRunning;
      Close();
      // After a load subState_ is replaced only when a choice is shown; otherwise it keeps the
      // value it had. The return from the map always sets it, to choice or run.
      if (g_sysSelect.IsShown()) subState_ = kSubStateChoice;
      again = true;
      break;
    case kPlayModeAfterMap:
      mode_ = kPlayModeRunning;
      Close();
      OnInputRelease();
      g_sysMessage.SetWindowShown(true);
      subState_ = g_sysSelect.IsShown() ? kSubStateChoice : kSubStateRun;
      again = true;
      break;
    case kPlayModeBacklogOpening: mode_ = kPlayModeBacklog; break;
    case kPlayModeQuitDialog:
    case kPlayModeTitleDialog: g_systemMessageBox.SetBoxValue(hovered_); break;
    default: break;
  }
  // Levelling is done in every mode, so the ambient sound keeps following the voice during
  // dialogs, the backlog and leaving.
  if (services_.levelAmbient) services_.levelAmbient();
  return again;
}

// Waiting sub-states just test their condition and name the state to go on with. The others run
// the script, which picks the next sub-state by calling Request.
void MOStagePlay::StepSubState() {
  switch (subState_) {
    case kSubStateRun: RunScript(); break;
    case kSubStateMovie: {
      bool playing = services_.moviePlaying && services_.moviePlaying();
      if (playing && !g_inputControl.HasCode()) break;
      subState_ = kSubStateRun;
      g_sysSave.Live().SetMovieName("");
      g_inputControl.ClearCode();
      // The press that ended the movie must not reach the screen again.
      platform::MSG message;
      while (platform::PeekMessage(&message, true)) {
      }
      break;
    }
    case kSubStateEffectWait:
      if (!DrawEffectRunning()) subState_ = kSubStateRun;
      break;
    case kSubStateEffectWaitInSkip:
      // Has its own wait state so that the end of the effect leads back to skipping and not to a
      // normal run.
      if (!DrawEffectRunning()) subState_ = kSubStateSkip;
      break;
    case kSubStateSkipStep:
      if (DrawEffectRunning()) break;
      // Must be set before SkipStep: Request obeys the end of skipping only in the skip sub-states
      // and ignores it in the default case.
      subState_ = kSubStateSkip;
      SkipStep();
      break;
    case kSubStateEffectWaitInAuto:
      if (DrawEffectRunning()) break;
      subState_ = kSubStateAuto;
      g_sysAnime.StopAnime(kClickAnimeSlot);
      g_sysMessage.ClearMessageText();
      // The effect stood in for the reading time, so the script goes on at once without waiting
      // for the auto timer.
      RunScript();
      break;
    case kSubStateTimedWait:
    case kSubStateAnimeStageWait:
    case kSubStateAnimeStageWaitInSkip: {
      // Signed difference: the millisecond clock may wrap during a wait.
      if (static_cast<int32_t>(platform::timeGetTime() - g_scriptHost.WaitEnd()) < 0) break;
      // Each timed wait returns to the state it interrupted, so an anime stage keeps its skip or
      // normal form.
      subState_ = subState_ == kSubStateTimedWait         ? kSubStateRun
                  : subState_ == kSubStateAnimeStageWait ? kSubStateAnimeStage
                                                          : kSubStateAnimeStageInSkip;
      break;
    }
    case kSubStateSkip:
      g_sysAnime.StopAnime(kClickAnimeSlot);
      g_inputControl.Tick();
      StopVoice();
      g_sysMessage.ClearMessageText();
      RunScript();
      break;
    case kSubStateAuto: AutoStep(); break;
    case kSubStateAnimeStage:
    case kSubStateAnimeStageInSkip:
      if (!DrawEffectRunning()) RunScript();
      break;
    default: break;
  }
}

// One more message passed in skip mode, then skipping ends unless the script waits on an
// effect or a timer.
void MOStagePlay::SkipStep() {
  StopVoice();
  g_sysMessage.ClearMessageText();
  RunScript();
  // The script may already have changed the sub-state. If it asked for a choice, the default case
  // of Request drops this end request and the choice stays.
  if (subState_ != kSubStateEffectWaitInSkip && subState_ != kSubStateTimedWait) Request(kPlayRequestEndSkip);
  // An effect met during this last step must not bring back full skipping. The separate state
  // calls SkipStep once more when the effect is over.
  if (subState_ == kSubStateEffectWaitInSkip) subState_ = kSubStateSkipStep;
}

void MOStagePlay::AutoStep() {
  g_inputControl.Tick();
  if (g_inputControl.HasCode()) {
    Request(kPlayRequestEndAuto);
    g_inputControl.ClearCode();
    return;
  }
  // The text is still being written.
  if (g_layerControl.IsGroupAnimating(MOSysMessage::kMessageTextGroup)) return;
  // Arms the timer once per message, and only after the text has finished appearing, so long texts
  // do not use up their own waiting time.
  if (!autoArmed_) StartAutoTimer();
  const SettingsRecord& settings = g_sysConfig.Record();
  // A voice holds the message unless it is muted and cannot be heard. The timer runs on meanwhile:
  // with a wait of 2 seconds and a voice of 5, the text moves on as soon as the voice ends.
  if (VoicePlaying() && !settings.Muted(kMasterMute) && !settings.Muted(kVoiceMute)) return;
  if (static_cast<int32_t>(platform::timeGetTime() - autoDeadline_) < 0) return;
  // Disarmed before the script runs, so the next message starts a new wait.
  autoArmed_ = false;
  g_sysAnime.StopAnime(kClickAnimeSlot);
  g_sysMessage.ClearMessageText();
  RunScript();
}

// Translates a request by the current sub-state, so the script can ask for the same thing in
// normal, skip and auto reading. Request codes share their numbers with the sub-states, which is
// why a code can be stored as it is.
void MOStagePlay::Request(int32_t code) {
  switch (subState_) {
    case kSubStateSkip:
    case kSubStateEffectWaitInSkip:
      // A message, key wait or timed wait does not stop skipping.
      switch (code) {
        case kPlayRequestEndSkip: EndSkipOrAutoIndicator(), subState_ = kSubStateMessageWait; break;
        // Remembers that skipping led here, so SelectChoice can resume it. Auto reading has no
        // such state and ends at a choice.
        case kPlayRequestChoice: EndSkipOrAutoIndicator(), subState_ = kSubStateChoiceAfterSkip; break;
        case kPlayRequestMovie: EndSkipOrAutoIndicator(), subState_ = kSubStateMovie; break;
        case kPlayRequestEffectWait: subState_ = kSubStateEffectWaitInSkip; break;
        case kPlayRequestAnimeStage: subState_ = kSubStateAnimeStageInSkip; break;
        default: break;
      }
      return;
    case kSubStateAuto:
    case kSubStateEffectWaitInAuto:
      switch (code) {
        case kPlayRequestChoice:
        case kPlayRequestMovie: EndSkipOrAutoIndicator(), subState_ = code; break;
        case kPlayRequestEndAuto: EndSkipOrAutoIndicator(), subState_ = kSubStateMessageWait; break;
        case kPlayRequestEffectWait: subState_ = kSubStateEffectWaitInAuto; break;
        case kPlayRequestAnimeStage: subState_ = kSubStateAnimeStage; break;
        default: break;
      }
      return;
    // Only a timed wait is translated, so that the stage resumes when it ends. Other codes replace
    // the stage.
    case kSubStateAnimeStage: subState_ = code == kPlayRequestTimedWait ? kSubStateAnimeStageWait : code; return;
    case kSubStateAnimeStageInSkip:
      subState_ = code == kPlayRequestTimedWait ? kSubStateAnimeStageWaitInSkip : code;
      return;
    default:
      // Ending skip or auto means nothing when neither is running; storing it would lose the
      // current wait.
      if (code == kPlayRequestEndSkip || code == kPlayRequestEndAuto) return;
      subState_ = code;
  }
}

void MOStagePlay::StartAutoTimer() {
  // One unit of the setting is 40 ms, so 25 gives 1000 ms. The sum may wrap, which the signed
  // comparison in AutoStep allows for.
  autoDeadline_ = platform::timeGetTime() + static_cast<uint32_t>(g_sysConfig.Record().AutoWait()) * 40u;
  autoArmed_ = true;
}

void MOStagePlay::EndSkipOrAutoIndicator() {
  g_sysAnime.StopAnime(kIndicatorAnimeSlot);
  g_layerControl.FreeGroup(kIndicatorGroup);
}

void MOStagePlay::RunScript() {
  if (services_.runScript) services_.runScript();
}

// An unset service reads as no effect running, so the waits that ask here end at the next step.
bool MOStagePlay::DrawEffectRunning() const { return services_.drawEffectRunning && services_.drawEffectRunning(); }

bool MOStagePlay::VoicePlaying() const { return services_.voicePlaying && services_.voicePlaying(); }

void MOStagePlay::StopVoice() {
  if (services_.stopVoice) services_.stopVoice();
}
