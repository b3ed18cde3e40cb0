#include "stages/MOStageLogo.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysDrawEffect.h"
#include "platform/host.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/SoundLevels.h"
#include "stages/ScreenEntry.h"

namespace {

constexpr char kWarningPicture[] = "pWarn";
constexpr char kAttentionPicture[] = "pAttention";
constexpr char kLogoVoice[] = "w100082a";
constexpr char kMotionLogoSound[] = "emote_logo_16b44k";
constexpr char kMotionLogo[] = "emote_lite_logo_d5.psb";
constexpr float kMotionLogoScale = 0.4f;
constexpr uint32_t kPageFadeMs = 200;

// How long each step of the sequence waits before the next one (step 8 ends it).
constexpr uint32_t kStepWaitMs[] = {3000, 250, 6000, 250, 12500, 250, 4500, 50};

// The page leaves over 200 ms and gives its picture back; a page that never came up (the
// moving logo when its motion file could not be played) has nothing to fade.
void FadeOutPage(int32_t id) {
  if (g_layerControl.GetLayer(id)->inUse) g_layerControl.FadeOutLayer(id, kPageFadeMs, true);
}

}  // namespace

MOStageLogo::MOStageLogo(Clock clock) : clock_(clock ? clock : platform::timeGetTime) {}

uint32_t MOStageLogo::Now() const { return clock_(); }

void MOStageLogo::Create() {
  mode_ = kPhaseSetUp;
  step_ = 0;
  deadline_ = 0;
  holdUntil_ = 0;
}

void MOStageLogo::OnInput(int32_t code) {
  if (mode_ != kPhaseLeaving) g_inputControl.SetCode(code);
}

bool MOStageLogo::Step() {
  switch (mode_) {
    case kPhaseSetUp: SetUp(); break;
    case kPhaseRunning: RunSequence(); break;
    case kPhaseFinished:
      g_sysMain.RequestStateChange(kStateTitle, kStateLogo, false);
      mode_ = kPhaseLeaving;
      break;
    default: break;
  }
  return false;
}

void MOStageLogo::SetUp() {
  // In full screen the first frame stays black while the display settles; the frame goes on
  // being drawn (and the window answering) until the hold has passed.
  if (g_sysConfig.Record().ScreenMode() == kScreenModeFull) {
    uint32_t now = Now();
    if (holdUntil_ == 0) {
      holdUntil_ = now + kFullScreenHoldMs;
      PutBlackCurtain();
      return;
    }
    if (now < holdUntil_) return;
  }
  holdUntil_ = 0;
  step_ = 0;
  deadline_ = 0;
  mode_ = kPhaseRunning;
  ShowFromBlack(kLogoLayer, kLogoPicture);
}

void MOStageLogo::RunSequence() {
  // A key or click (taken only while the game window is active) ends the wait at once.
  if (g_inputControl.HasCode()) {
    deadline_ = 0;
    g_inputControl.ClearCode();
  }
  uint32_t now = Now();
  if (deadline_ > now) return;
  // Steps 1, 3 and 7 also wait for the system sound started before them to end, unless a
  // press cleared the wait.
  bool waitsForSound = step_ == 1 || step_ == 3 || step_ == 7;
  if (deadline_ != 0 && waitsForSound && g_sysMain.GetSound().IsPlaying(soundlevels::kSystemHandle)) return;
  if (!ActOnStep()) return;
  deadline_ = now + kStepWaitMs[step_];
  step_ += 1;
}

// The moving logo draws itself on its layer; without a player for it (no file, a damaged
// one) the screen stays black for this step's wait.
void MOStageLogo::ShowMotionLogo() {
  std::unique_ptr<CharacterPlayer> player = g_drawEffect.LoadEmotePlayer(kMotionLogo, kMotionLogoScale, nullptr, false);
  if (!player) return;
  g_layerControl.AttachPlayer(kMotionLayer, std::move(player));
  LiftCurtainOver(FullScreenLayer(kMotionLayer, nullptr));
}

bool MOStageLogo::ActOnStep() {
  switch (step_) {
    case 0:
      g_sysMain.PlaySystemSound(kLogoVoice);
      break;
    case 1: FadeOutPage(kLogoLayer); break;
    case 2:
      // The warning page has no sound of its own (its name is empty): nothing starts.
      ShowFromBlack(kWarningLayer, kWarningPicture);
      break;
    case 3: FadeOutPage(kWarningLayer); break;
    case 4:
      g_sysMain.StopSystemSound();
      ShowFromBlack(kAttentionLayer, kAttentionPicture);
      break;
    case 5: FadeOutPage(kAttentionLayer); break;
    case 6:
      g_sysMain.StopSystemSound();
      g_sysMain.PlaySystemSound(kMotionLogoSound);
      ShowMotionLogo();
      break;
    case 7: FadeOutPage(kMotionLayer); break;
    default:
      g_sysMain.StopSystemSound();
      mode_ = kPhaseFinished;
      return false;
  }
  return true;
}
