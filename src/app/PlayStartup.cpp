/*
 * Fills a set of callbacks and hands it to the play stage, which thereby reaches the interpreter,
 * the voice, the movie and the draw effects. The callbacks ask the global objects anew at each
 * call, so nothing here goes stale.
 */
#include "app/PlayStartup.h"

#include "core/SettingsRecord.h"
#include "graphics/MOSysDrawEffect.h"
#include "script/MOSceMain.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "sound/GDShow.h"
#include "stages/MOStagePlay.h"

namespace {

// The ambient channels 5 to 8 take ambient group 1's level, or group 2's while a voice plays
// (0 when group 2 is muted); a muted voice counts as silent.
void LevelAmbientAgainstVoice(MOSysMain& sys) {
  constexpr int32_t kVoiceMute = 2, kSecondAmbientMute = 5;
  // A handle carries the channel number above the low 16 bits: 0x50000 is 5 << 16, channel 5.
  constexpr uint32_t kLevelledChannels[] = {0x50000, 0x60000, 0x70000, 0x80000};
  const SettingsRecord& settings = g_sysConfig.Record();
  bool voice = sys.IsVoicePlaying() && !settings.Muted(kVoiceMute);
  // The index is one below the group number. With an unmuted voice playing and group 2 not muted
  // the level is AmbientVolume(1); once the voice ends it is AmbientVolume(0).
  int32_t level = !voice ? settings.AmbientVolume(0) : settings.Muted(kSecondAmbientMute) ? 0 : settings.AmbientVolume(1);
  for (uint32_t handle : kLevelledChannels)
    if (sys.GetSound().IsPlaying(handle)) sys.SetChannelVolume(handle, level, 0, 0);
}

}  // namespace

void WirePlayScreen(MOSysMain& sys) {
  auto* play = dynamic_cast<MOStagePlay*>(sys.GetStage(kStatePlay));
  // A missing stage or one of another type is left unwired.
  if (play == nullptr) return;
  PlayServices services;
  services.runScript = [] { g_sceMain.RunScript(); };
  services.seekCase = [](int32_t n) { g_sceMain.SeekCase(n); };
  services.drawEffectRunning = [] { return g_drawEffect.IsTransitionRunning(); };
  services.voicePlaying = [&sys] { return sys.IsVoicePlaying(); };
  services.stopVoice = [&sys] { sys.StopVoice(); };
  services.stopSystemSound = [&sys] { sys.StopSystemSound(); };
  services.moviePlaying = [] { return g_show.IsPlaying(); };
  services.levelAmbient = [&sys] { LevelAmbientAgainstVoice(sys); };
  play->SetServices(std::move(services));
}
